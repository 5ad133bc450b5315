/*
 * Streams a component tree out of the RCDATA resource named after the class. ReadComponentRes has
 * Init open the resource and hook this object's methods into a new TReader, which calls them back
 * while it reads the root. The two events are shared by all readers of the process.
 */
#include "baselib/system/PASO_CReader.h"

#include "baselib/forms/Btl_mc_classutilities.h"
#include "baselib/system/Pasu_classtable.h"

namespace PASO {
namespace {

// A local static is built on first use, so an event can be set even while other globals are still
// being initialised.
TCreateComponentEvent& CreateEvent() {
    static TCreateComponentEvent event;
    return event;
}

TAfterReadEvent& AfterReadEvent() {
    static TAfterReadEvent event;
    return event;
}

constexpr int kBufferSize = 4096;

}  // namespace

CReader::CReader(TClass cls) : class_(cls), designerCreate_(MethodAddress(cls, u"CreateComponentByDesigner")) {}

CReader::~CReader() {
    // The reader works on the stream and therefore goes first.
    delete reader_;
    delete stream_;
}

TComponent* CReader::ReadComponentRes(TComponent* root) {
    // Set before reading, because CreateComponent binds the designer method to this root.
    root_ = root;
    Init();
    TComponent* read = nullptr;
    try {
        read = reader_->ReadRootComponent(root);
    } catch (const Exception& e) {
        bool handled = false;
        Error(reader_, e.Message, handled);
        throw;
    }
    // Reached only after a complete read; an exception leaves before it.
    AfterReadEvent()(read);
    return read;
}

void CReader::Init() {
    HINSTANCE module = FindResourceHInstance(FindClassHInstance(class_));
    resourceName_ = class_->ClassName();
    delete reader_;
    // The pointers are cleared at once because the new stream may raise for a missing resource,
    // and the destructor would otherwise free the old objects twice.
    reader_ = nullptr;
    delete stream_;
    stream_ = nullptr;
    stream_ = new TResourceStream(module, resourceName_, RT_RCDATA);
    reader_ = new TReader(stream_, kBufferSize);
    reader_->OnCreateComponent = TCreateComponentEvent(this, &CReader::CreateComponent);
    reader_->OnFindComponentClass = TFindComponentClassEvent(this, &CReader::FindComponentClass);
    reader_->OnFindMethod = TFindMethodEvent(this, &CReader::FindMethod);
    reader_->OnError = TReaderError(this, &CReader::Error);
}

void CReader::CreateComponent(TReader* reader, TClass cls, TComponent*& component) {
    if (designerCreate_ && root_) {
        TCreateComponentEvent designer = TCreateComponentEvent::FromMethod(designerCreate_->Bind(root_));
        designer(reader, cls, component);
    }
    // Asked only while the component is still null, so a component made by the designer method
    // wins.
    if (!component) CreateEvent()(reader, cls, component);
}

void CReader::FindComponentClass(TReader*, const UnicodeString& className, TClass& cls) {
    cls = Pasu_classtable::GetFieldClass(class_, className);
    if (!cls) cls = BTL::GetComponentClass(className);
    if (!cls) cls = GetClass(className);
}

void CReader::FindMethod(TReader*, const UnicodeString& methodName, TMethodAddress& address, bool& error) {
    address = MethodAddress(class_, methodName);
    // A handler named in the resource but not published by the class counts as a reading error.
    error = address == nullptr;
}

void CReader::Error(TReader*, const UnicodeString&, bool&) {}

void CReader::SetCreateComponentEvent(const TCreateComponentEvent& event) { CreateEvent() = event; }
void CReader::SetAfterReadEvent(const TAfterReadEvent& event) { AfterReadEvent() = event; }
void CReader::ClearEvents() {
    CreateEvent() = TCreateComponentEvent();
    AfterReadEvent() = TAfterReadEvent();
}

}  // namespace PASO
