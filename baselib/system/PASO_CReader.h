// Builds a form, frame or data module from the form resource of its class. Components are
// created first by the class's published method "CreateComponentByDesigner" (when it has one),
// then by the process-wide create-component event, else by the reader; classes are found among
// the class's published field classes, then in the library's component registry, then among the
// platform's registered classes. Every reading error reaches the caller.
#pragma once

#include "platform/vcl/Closure.h"
#include "platform/vcl/FormReader.h"

namespace PASO {

using TAfterReadEvent = TClosure<TObject*>;

class CReader {
public:
    explicit CReader(TClass cls);
    ~CReader();
    CReader(const CReader&) = delete;
    CReader& operator=(const CReader&) = delete;

    // Raises EResNotFound for a class without resource and the reader's errors.
    TComponent* ReadComponentRes(TComponent* root);
    // A new stream and reader over the class's resource (those of an earlier read are freed).
    void Init();
    void CreateComponent(TReader* reader, TClass cls, TComponent*& component);
    void FindComponentClass(TReader* reader, const UnicodeString& className, TClass& cls);
    void FindMethod(TReader* reader, const UnicodeString& methodName, TMethodAddress& address, bool& error);
    // Leaves every error unhandled.
    void Error(TReader* reader, const UnicodeString& message, bool& handled);

    static void SetCreateComponentEvent(const TCreateComponentEvent& event);
    static void SetAfterReadEvent(const TAfterReadEvent& event);
    static void ClearEvents();

private:
    TClass class_;
    UnicodeString resourceName_;
    TResourceStream* stream_ = nullptr;
    TReader* reader_ = nullptr;
    TComponent* root_ = nullptr;
    TMethodAddress designerCreate_ = nullptr;
};

}  // namespace PASO
