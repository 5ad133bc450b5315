// Components read from form resources. A form resource is a text of nested objects, kept in a
// module's resources under its class name (type RT_RCDATA):
//
//   object MainForm: TMainForm
//     Caption = 'Hello ''you'''        quoted texts, a quote doubled inside
//     Width = 300                        numbers, identifiers (True, clRed, alClient), sets [a,b]
//     Font.Color = clRed                 paths through class properties
//     OnClick = FormClick                events name a published method of the root's class
//     object OkButton: TButton           owned by the root; a control's parent is the
//       Caption = 'OK'                   windowed control it stands in
//     end
//   end
//
// Classes publish methods (by name, as handler makers bound to an instance) and the classes of
// their published fields; the reader finds classes and methods through its events first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/WinTypes.h"


constexpr int RT_RCDATA = 10;

// Resources of the modules: the stand-in keeps them by module, name and type.
void RegisterResource(HINSTANCE module, const UnicodeString& name, int type, const std::string& bytes);
// The module of a class and the module holding its resources: here every class is the main
// module's, whose handle is MainInstance().
HINSTANCE MainInstance();
HINSTANCE FindClassHInstance(TClass cls);
HINSTANCE FindResourceHInstance(HINSTANCE module);

class TResourceStream : public TMemoryStream {
    ZENTA_CLASS_IMPL(TResourceStream, TMemoryStream, nullptr)
public:
    // Raises EResNotFound when the module has no such resource.
    TResourceStream(HINSTANCE module, const UnicodeString& name, int type);
};

// A published method: makes the handler of that method bound to an instance of its class.
struct TPublishedMethod {
    UnicodeString Name;
    std::function<TMethod(TObject*)> Bind;
};
using TMethodAddress = const TPublishedMethod*;

void RegisterPublishedMethod(TClass cls, const UnicodeString& name, std::function<TMethod(TObject*)> bind);
// Publishes a member function of C as a handler of the event type E.
template <class E, class C, class... A>
void PublishMethod(const UnicodeString& name, void (C::*method)(A...)) {
    RegisterPublishedMethod(C::StaticClass(), name,
                            [method](TObject* o) { return E(static_cast<C*>(o), method).ToMethod(); });
}
// The class's published method of that name (any letter case), its ancestors' too; null when none.
TMethodAddress MethodAddress(TClass cls, const UnicodeString& name);

// The classes of a class's published fields, in declaration order.
struct TFieldClassTable {
    int16_t Count = 0;
    std::vector<TClass> Classes;
};
void RegisterFieldClasses(TClass cls, std::vector<TClass> classes);
// Null when the class declares no published fields.
const TFieldClassTable* FieldClassTableOf(TClass cls);

class TReader;
class TWinControl;
using TCreateComponentEvent = TClosure<TReader*, TClass, TComponent*&>;
using TFindComponentClassEvent = TClosure<TReader*, const UnicodeString&, TClass&>;
using TFindMethodEvent = TClosure<TReader*, const UnicodeString&, TMethodAddress&, bool&>;
using TReaderError = TClosure<TReader*, const UnicodeString&, bool&>;

class TReader : public TObject {
    ZENTA_CLASS_IMPL(TReader, TObject, nullptr)
public:
    TReader(TStream* stream, int bufferSize);

    // Reads the stream's root object into the root (named after the text when it has no name)
    // and answers it. Every error raises EReadError (or EClassNotFound), unless OnError marks
    // it handled: the offending property or object is then skipped.
    TComponent* ReadRootComponent(TComponent* root);
    TComponent* Root() const { return root_; }

    TCreateComponentEvent OnCreateComponent;
    TFindComponentClassEvent OnFindComponentClass;
    TFindMethodEvent OnFindMethod;
    TReaderError OnError;

private:
    struct Line {
        int number;
        std::u16string text;
    };
    void ReadObject(size_t& i, TComponent* component, TWinControl* parent);
    void ReadProperty(const Line& line, TComponent* component);
    TComponent* MakeComponent(const Line& line, TWinControl* parent, size_t& i);
    TClass FindComponentClass(const UnicodeString& name);
    // Raises unless OnError handles it.
    void Fail(const UnicodeString& message, bool classNotFound = false);
    TStream* stream_;
    std::vector<Line> lines_;
    TComponent* root_ = nullptr;
};
