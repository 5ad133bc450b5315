/*
 * Builds components from the text of a form resource and keeps the registries of resources,
 * published methods and field classes. TResourceStream copies a registered resource into memory;
 * TReader cuts a stream into trimmed lines and walks them recursively, with ReadObject for a
 * block, MakeComponent for a nested object and ReadProperty for an assignment. One line index is
 * passed by reference through the walk, and each block has to leave it past its own end. Resources
 * and methods must be registered before a read that needs them.
 */
#include "platform/vcl/FormReader.h"

#include <map>
#include <mutex>
#include <tuple>

#include "platform/vcl/Controls.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/CodePage.h"

namespace {

// One mutex guards the three registries below. It is not recursive, so code holding it must not
// call a function that locks it again. The registries are function-local statics, built at first
// use, so registrations can run while other statics are still being initialised.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}

using ResourceKey = std::tuple<HINSTANCE, std::u16string, int>;
std::map<ResourceKey, std::string>& Resources() {
    static std::map<ResourceKey, std::string> r;
    return r;
}

std::map<TClass, std::vector<TPublishedMethod>>& Methods() {
    static std::map<TClass, std::vector<TPublishedMethod>> m;
    return m;
}

std::map<TClass, TFieldClassTable>& FieldTables() {
    static std::map<TClass, TFieldClassTable> t;
    return t;
}

std::u16string Trim(const std::u16string& s) {
    size_t a = s.find_first_not_of(u" \t\r");
    if (a == std::u16string::npos) return std::u16string();
    size_t b = s.find_last_not_of(u" \t\r");
    return s.substr(a, b - a + 1);
}

bool StartsWithWord(const std::u16string& s, const std::u16string& word) {
    return s.size() > word.size() && s.compare(0, word.size(), word) == 0 && (s[word.size()] == u' ' || s[word.size()] == u'\t');
}

// 'text' with '' for a quote inside; false for a text that does not close.
bool Unquote(const std::u16string& v, std::u16string& out) {
    out.clear();
    // Starts past the opening quote, which the caller has checked. In 'a''b' the doubled quote
    // adds one quote and i moves by 2; the single quote after b must be the last character, else
    // the text is refused.
    size_t i = 1;
    while (i < v.size()) {
        if (v[i] == u'\'') {
            if (i + 1 < v.size() && v[i + 1] == u'\'') {
                out += u'\'';
                i += 2;
                continue;
            }
            return i + 1 == v.size();
        }
        out += v[i++];
    }
    return false;
}

}  // namespace

void RegisterResource(HINSTANCE module, const UnicodeString& name, int type, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(Lock());
    // Names are stored and looked up in upper case, so letter case does not matter; registering
    // the same key again replaces the bytes.
    Resources()[{module, name.UpperCase().str(), type}] = bytes;
}

HINSTANCE MainInstance() {
    static int marker;
    return &marker;
}

HINSTANCE FindClassHInstance(TClass) { return MainInstance(); }
HINSTANCE FindResourceHInstance(HINSTANCE module) { return module; }

TResourceStream::TResourceStream(HINSTANCE module, const UnicodeString& name, int type) {
    std::string bytes;
    {
        std::lock_guard<std::mutex> lock(Lock());
        auto it = Resources().find({module, name.UpperCase().str(), type});
        if (it == Resources().end()) throw EResNotFound(u"Resource " + name + u" not found");
        bytes = it->second;
    }
    if (!bytes.empty()) Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    Position(0);
}

void RegisterPublishedMethod(TClass cls, const UnicodeString& name, std::function<TMethod(TObject*)> bind) {
    std::lock_guard<std::mutex> lock(Lock());
    auto& list = Methods()[cls];
    for (auto& m : list) {
        if (m.Name.CompareIC(name) == 0) {
            // Replacing the maker in place keeps an address already handed out by MethodAddress
            // usable.
            m.Bind = std::move(bind);
            return;
        }
    }
    list.push_back({name, std::move(bind)});
}

TMethodAddress MethodAddress(TClass cls, const UnicodeString& name) {
    std::lock_guard<std::mutex> lock(Lock());
    // Climbs from the class to its ancestors, so a derived class's method hides an inherited one
    // of the same name.
    for (TClass c = cls; c; c = c->ClassParent()) {
        auto it = Methods().find(c);
        if (it == Methods().end()) continue;
        for (const auto& m : it->second)
            if (m.Name.CompareIC(name) == 0) return &m;
    }
    return nullptr;
}

void RegisterFieldClasses(TClass cls, std::vector<TClass> classes) {
    std::lock_guard<std::mutex> lock(Lock());
    TFieldClassTable& t = FieldTables()[cls];
    t.Classes = std::move(classes);
    t.Count = static_cast<int16_t>(t.Classes.size());
}

const TFieldClassTable* FieldClassTableOf(TClass cls) {
    std::lock_guard<std::mutex> lock(Lock());
    auto it = FieldTables().find(cls);
    return it == FieldTables().end() ? nullptr : &it->second;
}

TReader::TReader(TStream* stream, int) : stream_(stream) {}

// Returns only when OnError has marked the error handled, so a caller must then skip the faulty
// part itself.
void TReader::Fail(const UnicodeString& message, bool classNotFound) {
    bool handled = false;
    OnError(this, message, handled);
    if (handled) return;
    if (classNotFound) throw EClassNotFound(message);
    throw EReadError(message);
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
    if (!root) throw EReadError(u"No root component to read into");
    std::string bytes;
    char buf[4096];
    for (int64_t n; (n = stream_->Read(buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<size_t>(n));
    std::u16string text = codepage::Utf8ToUtf16(bytes);
    lines_.clear();
    int number = 0;
    // Blank lines are dropped but still counted, so messages give the line number of the original
    // text. A last line without a line feed ends at text.size(); start then passes the size and
    // the loop stops.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        ++number;
        std::u16string line = Trim(text.substr(start, end - start));
        if (!line.empty()) lines_.push_back({number, line});
        start = end + 1;
    }
    // Errors in the root's header throw directly, without asking OnError.
    if (lines_.empty() || !StartsWithWord(lines_[0].text, u"object")) throw EReadError(u"Invalid stream format");
    root_ = root;
    std::u16string header = Trim(lines_[0].text.substr(6));
    size_t colon = header.find(u':');
    if (colon == std::u16string::npos) throw EReadError(u"Invalid stream format");
    UnicodeString name(Trim(header.substr(0, colon)));
    UnicodeString className(Trim(header.substr(colon + 1)));
    // The root is of the text's class or derives from it.
    bool fits = false;
    // Climbs the root's ancestors, so an instance of a class derived from TMainForm can be read
    // from the text of TMainForm.
    for (TClass c = root->ClassType(); c && !fits; c = c->ClassParent()) fits = className.CompareIC(c->ClassName()) == 0;
    if (!fits) throw EReadError(u"The resource of " + className + u" cannot be read into a " + root->ClassName());
    root->BeginLoading();
    if (root->GetName().IsEmpty() && !name.IsEmpty()) root->SetName(name);
    size_t i = 0;
    ReadObject(i, root, dynamic_cast<TWinControl*>(root));
    root->EndLoading();
    return root;
}

void TReader::ReadObject(size_t& i, TComponent* component, TWinControl* parent) {
    ++i;  // past the header
    while (i < lines_.size()) {
        const Line& line = lines_[i];
        if (line.text == u"end") {
            ++i;
            return;
        }
        if (StartsWithWord(line.text, u"object")) {
            MakeComponent(line, parent, i);
            // MakeComponent has already moved i past the nested block, so another step would lose
            // a line.
            continue;
        }
        ReadProperty(line, component);
        ++i;
    }
    throw EReadError(u"Unexpected end of stream: an object without its end");
}

// Skips an object's block from its header to its end.
namespace {
// The header makes depth 1, a nested object 2, and its end brings it back to 1; the block's own
// end gives 0 and i moves past it. A block without its end leaves i behind the last line, and
// ReadObject then raises.
void SkipBlock(const std::vector<std::u16string>& texts, size_t& i) {
    int depth = 0;
    for (; i < texts.size(); ++i) {
        if (texts[i].rfind(u"object ", 0) == 0) ++depth;
        if (texts[i] == u"end" && --depth == 0) {
            ++i;
            return;
        }
    }
}
}  // namespace

TComponent* TReader::MakeComponent(const Line& line, TWinControl* parent, size_t& i) {
    std::u16string header = Trim(line.text.substr(6));
    size_t colon = header.find(u':');
    if (colon == std::u16string::npos) throw EReadError(u"Invalid stream format in line " + UnicodeString(std::to_string(line.number).c_str()));
    UnicodeString name(Trim(header.substr(0, colon)));
    UnicodeString className(Trim(header.substr(colon + 1)));
    TClass cls = FindComponentClass(className);
    if (!cls || !cls->InheritsFrom(TComponent::StaticClass())) {
        Fail(u"Class " + className + u" not found", true);
        std::vector<std::u16string> texts;
        for (const Line& l : lines_) texts.push_back(l.text);
        SkipBlock(texts, i);  // the unknown object is left out
        return nullptr;
    }
    TComponent* component = nullptr;
    // The event may supply the component itself. One without an owner is given to the root; one
    // that has an owner keeps it.
    OnCreateComponent(this, cls, component);
    if (!component) {
        component = TComponent::Create(cls, root_);
    } else if (!component->GetOwner()) {
        root_->InsertComponent(component);
    }
    component->BeginLoading();
    // The name is set before the properties are read, because ReadProperty puts it into its
    // messages.
    if (!name.IsEmpty()) component->SetName(name);
    auto* control = dynamic_cast<TControl*>(component);
    if (control && parent && control != parent) control->SetParent(parent);
    auto* windowed = dynamic_cast<TWinControl*>(component);
    // Objects nested in a component that is not windowed go to the nearest windowed control around
    // it.
    ReadObject(i, component, windowed ? windowed : parent);
    return component;
}

TClass TReader::FindComponentClass(const UnicodeString& name) {
    TClass cls = nullptr;
    OnFindComponentClass(this, name, cls);
    return cls ? cls : GetClass(name);
}

void TReader::ReadProperty(const Line& line, TComponent* component) {
    // Only the first = splits the line, so a value may contain more: Caption = 'a=b' gives the
    // path Caption and the text a=b.
    size_t eq = line.text.find(u'=');
    UnicodeString where = component->GetName();
    if (eq == std::u16string::npos) {
        Fail(u"Error reading " + where + u": no property in line " + UnicodeString(std::to_string(line.number).c_str()));
        return;
    }
    UnicodeString path(Trim(line.text.substr(0, eq)));
    std::u16string raw = Trim(line.text.substr(eq + 1));
    std::u16string value = raw;
    if (!raw.empty() && raw[0] == u'\'' && !Unquote(raw, value)) {
        Fail(u"Error reading " + where + u"." + path + u": unterminated string");
        return;
    }
    try {
        auto [target, prop] = ResolvePropPath(component, path);
        if (prop->Kind == tkMethod) {
            TMethodAddress address = nullptr;
            bool error = false;
            // An assigned OnFindMethod decides alone, and the registry is not tried after it.
            // Otherwise the method is sought in the root's class, not the component's, since the
            // handler is bound to the root below.
            if (OnFindMethod) {
                OnFindMethod(this, UnicodeString(value), address, error);
            } else {
                address = MethodAddress(root_->ClassType(), UnicodeString(value));
                error = address == nullptr;
            }
            if (error || !address) {
                Fail(u"Error reading " + where + u"." + path + u": method " + UnicodeString(value) + u" not found");
                return;
            }
            SetMethodProp(target, prop->Name, address->Bind(root_));
            return;
        }
        SetPropValue(component, path, UnicodeString(value));
    } catch (const EReadError&) {
        // Passes on what Fail raised above; the next clause would wrap the message again and ask
        // OnError a second time.
        throw;
    } catch (const Exception& e) {
        Fail(u"Error reading " + where + u"." + path + u": " + e.Message);
    }
}
