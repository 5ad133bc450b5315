/*
 * Answers message boxes, forms and file dialogs from a queue of scripted steps, read from JSON or
 * added by the Expect calls. A request is compared with the front step alone: a match takes the
 * step off the queue and plays it, a mismatch is noted as a failure, leaves the step queued and
 * gets a fallback answer. Progress steps differ in that ProcessMessages plays them, on windows
 * announced by FormShown, once their conditions hold. Events go to the transcript, and Failures
 * adds the steps still queued to the failures noted.
 */
#include "platform/ui/ScriptDriver.h"

#include <json/json.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/vcl/Exceptions.h"

namespace ui {
namespace {

const char* KindName(ScriptStep::Kind k) {
    switch (k) {
        case ScriptStep::Kind::MessageBox: return "message box";
        case ScriptStep::Kind::Form: return "form";
        case ScriptStep::Kind::Progress: return "progress window";
        default: return "file dialog";
    }
}

std::string Describe(const ScriptStep& s) {
    std::string d = KindName(s.kind);
    if (!s.match.IsEmpty()) d += " '" + s.match.ToUtf8() + "'";
    if (s.kind == ScriptStep::Kind::FileDialog) d += s.save ? " (save)" : " (open)";
    return d;
}

UnicodeString Text(const Json::Value& v) { return UnicodeString::FromUtf8(v.asString()); }

// A missing "do" gives an empty list, which a form step accepts and a progress step refuses. An
// action without a known verb ends the whole parse instead of being dropped.
std::vector<FormAction> ParseActions(const Json::Value& acts, const std::string& where) {
    std::vector<FormAction> out;
    if (!acts.isNull() && !acts.isArray()) throw Exception(UnicodeString::FromUtf8(where + "\"do\" must be an array"));
    for (const auto& a : acts) {
        if (!a.isObject()) throw Exception(UnicodeString::FromUtf8(where + "an action is not an object"));
        FormAction fa;
        // The verb is a key of the action object and the value under it names the control. If an
        // object holds several known verbs, the one latest in FormVerbs() is taken.
        for (const std::string& verb : FormVerbs()) {
            if (a.isMember(verb)) {
                fa.verb = verb;
                fa.control = Text(a[verb]);
            }
        }
        if (fa.verb.empty()) throw Exception(UnicodeString::FromUtf8(where + "an action without a known verb"));
        if (a.isMember("value")) fa.value = Text(a["value"]);
        out.push_back(fa);
    }
    return out;
}

}  // namespace

ScriptDriver::ScriptDriver(std::vector<ScriptStep> steps) : steps_(steps.begin(), steps.end()) {}

std::vector<ScriptStep> ScriptDriver::LoadFile(const std::string& hostPath) {
    std::ifstream in(hostPath);
    if (!in) throw Exception(UnicodeString::FromUtf8("cannot read the UI script " + hostPath));
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Parse(ss.str());
    } catch (const Exception& e) {
        // Parse knows the step but not the file, so the path is put in front: "UI script a.json:
        // step 2: not an object".
        throw Exception(UnicodeString::FromUtf8("UI script " + hostPath + ": ") + e.Message);
    }
}

// Checks the whole script before a step can run; the first error throws and no steps come back.
// The kind is settled by the first key found in the order messageBox, form, fileDialog, progress.
std::vector<ScriptStep> ScriptDriver::Parse(const std::string& json) {
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    std::istringstream in(json);
    if (!Json::parseFromStream(builder, in, &root, &errors))
        throw Exception(UnicodeString::FromUtf8("not valid JSON: " + errors));
    // isObject has to be asked first, because looking up a key in a JSON array or number is itself
    // an error in jsoncpp.
    if (!root.isObject() || !root["steps"].isArray()) throw Exception(u"expected an object with a \"steps\" array");
    std::vector<ScriptStep> steps;
    int index = 0;
    for (const auto& s : root["steps"]) {
        ++index;
        std::string where = "step " + std::to_string(index) + ": ";
        if (!s.isObject()) throw Exception(UnicodeString::FromUtf8(where + "not an object"));
        ScriptStep step;
        if (s.isMember("messageBox")) {
            step.kind = ScriptStep::Kind::MessageBox;
            step.match = Text(s["messageBox"]);
            step.press = s.get("press", "").asString();
            // An unknown button name is refused while loading. An empty one is allowed and makes
            // MessageBox take the box's default button.
            if (!step.press.empty() && ButtonByName(step.press) == 0)
                throw Exception(UnicodeString::FromUtf8(where + "unknown button \"" + step.press + "\""));
        } else if (s.isMember("form")) {
            step.kind = ScriptStep::Kind::Form;
            step.match = Text(s["form"]);
            step.actions = ParseActions(s["do"], where);
        } else if (s.isMember("fileDialog")) {
            step.kind = ScriptStep::Kind::FileDialog;
            std::string kind = s["fileDialog"].asString();
            if (kind != "open" && kind != "save")
                throw Exception(UnicodeString::FromUtf8(where + "fileDialog is \"open\" or \"save\""));
            step.save = kind == "save";
            step.cancel = s.get("cancel", false).asBool();
            step.file = Text(s.get("file", ""));
            // FileDialog accepts with whatever name the step holds, so a step that doesn't cancel
            // must bring one.
            if (!step.cancel && step.file.IsEmpty())
                throw Exception(UnicodeString::FromUtf8(where + "a file dialog needs \"file\" or \"cancel\""));
        } else if (s.isMember("progress")) {
            step.kind = ScriptStep::Kind::Progress;
            step.match = Text(s["progress"]);
            // isInt also refuses numbers outside the range of int, so the conversion below can't
            // fail. Without "at" the value is 0, which sets no condition on the bar.
            if (s.isMember("at") && !s["at"].isInt()) throw Exception(UnicodeString::FromUtf8(where + "\"at\" must be a whole number"));
            step.at = s.get("at", 0).asInt();
            step.text = Text(s.get("text", ""));
            step.actions = ParseActions(s["do"], where);
            if (step.actions.empty()) throw Exception(UnicodeString::FromUtf8(where + "a progress step needs actions in \"do\""));
        } else {
            throw Exception(UnicodeString::FromUtf8(where + "expected \"messageBox\", \"form\", \"fileDialog\" or \"progress\""));
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// The Expect calls append at the back, so they must be made in the order in which the windows will
// appear; they return the driver for chaining. The button name isn't checked here: an unknown one
// becomes a failure when the box is shown.
ScriptDriver& ScriptDriver::ExpectMessage(const UnicodeString& part, const std::string& press) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::MessageBox;
    s.match = part;
    s.press = press;
    steps_.push_back(s);
    return *this;
}

ScriptDriver& ScriptDriver::ExpectForm(const UnicodeString& className, std::vector<FormAction> actions) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::Form;
    s.match = className;
    s.actions = std::move(actions);
    steps_.push_back(s);
    return *this;
}

ScriptDriver& ScriptDriver::ExpectFile(bool save, const UnicodeString& file) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::FileDialog;
    s.save = save;
    s.file = file;
    steps_.push_back(s);
    return *this;
}

ScriptDriver& ScriptDriver::ExpectFileCancel(bool save) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::FileDialog;
    s.save = save;
    s.cancel = true;
    steps_.push_back(s);
    return *this;
}

// With at 0 the step fits any position, even a window without a bar. The text condition stays
// empty here; Parse is what fills it from a script.
ScriptDriver& ScriptDriver::ExpectProgress(const UnicodeString& className, int at, std::vector<FormAction> actions) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::Progress;
    s.match = className;
    s.at = at;
    s.actions = std::move(actions);
    steps_.push_back(s);
    return *this;
}

// A window's texts on one line; the caption, the bar, pictures and the buttons are left out.
std::string ScriptDriver::WindowTexts(ModalForm& form) {
    std::string text;
    for (const UnicodeString& line : form.Describe()) {
        std::string l = line.ToUtf8();
        size_t start = l.find_first_not_of(' ');
        // Skips blank lines, which also guarantees that l[0] below exists.
        if (start == std::string::npos) continue;
        l.erase(0, start);
        // The lines "  Phase 1", "[OK]" and "Port 3" become "Phase 1 | Port 3".
        if (l[0] == '<' || l[0] == '[' || l.rfind("==", 0) == 0) continue;
        text += (text.empty() ? "" : " | ") + l;
    }
    return text;
}

void ScriptDriver::FormShown(ModalForm& form) {
    // Only the pointer is kept, so the form must live until FormHidden takes it out: each
    // ProcessMessages call reads from it.
    shown_.push_back(&form);
    // A window without a bar (a splash) shows its texts once, when it appears.
    int position = 0, max = 0;
    const std::string texts = form.Progress(position, max) ? std::string() : WindowTexts(form);
    Transcript("[window] " + form.FormClassName().ToUtf8() + " shown" + (texts.empty() ? "" : ": " + texts));
}

void ScriptDriver::FormHidden(ModalForm& form) {
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
    // The remembered text must go with the window. A later window could get the same address, and
    // its first text would go unwritten if it equalled the old one.
    phases_.erase(std::remove_if(phases_.begin(), phases_.end(), [&](const auto& p) { return p.first == &form; }),
                  phases_.end());
    Transcript("[window] " + form.FormClassName().ToUtf8() + " hidden");
}

// A progress window's texts (its phase, the port it tries), written when they change, so that
// a transcript shows how far a long run has come; the bar and the buttons are left out.
void ScriptDriver::NotePhase(ModalForm& form) {
    const std::string text = WindowTexts(form);
    auto it = std::find_if(phases_.begin(), phases_.end(), [&](const auto& p) { return p.first == &form; });
    // A new entry starts with an empty text, so the first text that isn't empty counts as a change
    // and is written.
    if (it == phases_.end()) it = phases_.insert(phases_.end(), {&form, std::string()});
    // An empty text is not remembered: the sequence "A", empty, "A" writes a single line.
    if (text.empty() || text == it->second) return;
    it->second = text;
    Transcript("[progress] " + text);
}

void ScriptDriver::ProcessMessages() {
    // Phases are noted ahead of the test below, so the transcript keeps growing during a nested
    // pump and when no progress step is due.
    for (ModalForm* form : shown_) NotePhase(*form);
    // The actions run button handlers, which may pump again: one step at a time.
    if (inPump_ || steps_.empty() || steps_.front().kind != ScriptStep::Kind::Progress) return;
    const ScriptStep& front = steps_.front();
    for (ModalForm* form : shown_) {
        if (!front.match.IsEmpty() && form->FormClassName() != front.match) continue;
        int position = 0, max = 0;
        bool hasBar = form->Progress(position, max);
        // The bar may jump, so the position is a lower bound: with at 40, a window seen at 35 and
        // then at 50 gets its actions at 50. Without a bar a positive at is never met.
        if (front.at > 0 && (!hasBar || position < front.at)) continue;
        if (!front.text.IsEmpty() && WindowTexts(*form).find(front.text.ToUtf8()) == std::string::npos) continue;
        // A copy is needed because pop_front destroys the element that front refers to. The pop
        // comes before the actions so that a box opened by one of them finds its own step at the
        // front.
        ScriptStep step = front;
        steps_.pop_front();
        inPump_ = true;
        std::string name = form->FormClassName().ToUtf8();
        Transcript("[window] " + name + " at " + std::to_string(position));
        for (const auto& action : step.actions) {
            try {
                form->Apply(action);
            } catch (const std::exception& e) {
                Fail("window " + name + ": " + action.verb + " " + action.control.ToUtf8() + ": " + e.what());
                // Leaves just the action loop, so that inPump_ is still reset below; while it is
                // set, no progress step would be played.
                break;
            }
            Transcript("[window]   " + action.verb + " " + action.control.ToUtf8() +
                       (action.value.IsEmpty() ? std::string() : " = " + action.value.ToUtf8()));
        }
        inPump_ = false;
        // One step is played per pump. Returning here also matters because the actions may have
        // shown or hidden windows and so changed shown_, which the outer loop walks.
        return;
    }
}

// Noting a failure doesn't stop the run: the caller goes on with a fallback answer, and the
// message waits for Failures().
void ScriptDriver::Fail(const std::string& message) {
    failures_.push_back(message);
    Transcript("[script] FAILED: " + message);
}

int ScriptDriver::MessageBox(const MessageBoxRequest& r) {
    std::string shown = "message box '" + r.caption.ToUtf8() + ": " + r.text.ToUtf8() + "'";
    std::vector<int> buttons = ButtonsOf(r.flags);
    // The answer when the script can't give one: Cancel if the box has it, else No, else the last
    // button. A Yes/No box gets No, a box with OK alone gets OK.
    int fallback = std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end() ? IDCANCEL
                   : std::find(buttons.begin(), buttons.end(), IDNO) != buttons.end()   ? IDNO
                                                                                       : buttons.back();
    if (steps_.empty() || steps_.front().kind != ScriptStep::Kind::MessageBox) {
        Fail("unexpected " + shown + (steps_.empty() ? std::string(" (script at its end)")
                                                      : ", the script expects the " + Describe(steps_.front())));
        return fallback;
    }
    ScriptStep step = steps_.front();
    // The match is a part to be found in the text or the caption, and an empty one fits any box.
    // On a mismatch the step stays queued for a later box.
    if (!step.match.IsEmpty() && !r.text.Contains(step.match) && !r.caption.Contains(step.match)) {
        Fail("unexpected " + shown + ", the script expects the " + Describe(step));
        return fallback;
    }
    steps_.pop_front();
    int answer = step.press.empty() ? DefaultButtonOf(r.flags) : ButtonByName(step.press);
    // The step is already used up here, so a button the box doesn't have costs the step as well as
    // adding a failure.
    if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
        Fail("the script presses " + step.press + " on " + shown + ", which has no such button");
        return fallback;
    }
    Transcript("[message] " + r.caption.ToUtf8() + ": " + r.text.ToUtf8() + " -> " + ButtonName(answer));
    return answer;
}

int ScriptDriver::ShowModal(ModalForm& form) {
    const int kCancel = 2;
    std::string name = form.FormClassName().ToUtf8();
    // The class name must match in full, unlike the partial match of a message box; an empty match
    // takes any form.
    if (steps_.empty() || steps_.front().kind != ScriptStep::Kind::Form ||
        (!steps_.front().match.IsEmpty() && steps_.front().match != form.FormClassName())) {
        Fail("unexpected form " + name + (steps_.empty() ? std::string(" (script at its end)")
                                                         : ", the script expects the " + Describe(steps_.front())));
        return kCancel;
    }
    ScriptStep step = steps_.front();
    // Taken off before the actions run, because a button handler may open a further box or form,
    // which must meet the next step.
    steps_.pop_front();
    Transcript("[form] " + name);
    for (const auto& action : step.actions) {
        try {
            form.Apply(action);
        } catch (const std::exception& e) {
            Fail("form " + name + ": " + action.verb + " " + action.control.ToUtf8() + ": " + e.what());
            return kCancel;
        }
        Transcript("[form]   " + action.verb + " " + action.control.ToUtf8() +
                   (action.value.IsEmpty() ? std::string() : " = " + action.value.ToUtf8()));
        // The first action that leaves a nonzero result ends the form, and later actions are not
        // applied: if the second of three closes it, the third never runs.
        if (int result = form.PendingResult()) return result;
    }
    // Also reached by a step without actions. The form is answered with cancel so that the run can
    // go on.
    Fail("form " + name + ": the script's actions end without closing it");
    return kCancel;
}

bool ScriptDriver::FileDialog(FileDialogRequest& r) {
    std::string shown = std::string("file dialog (") + (r.save ? "save" : "open") + ") '" + r.title.ToUtf8() + "'";
    // The direction must agree too: a save dialog doesn't use up a step meant for opening.
    if (steps_.empty() || steps_.front().kind != ScriptStep::Kind::FileDialog || steps_.front().save != r.save) {
        Fail("unexpected " + shown + (steps_.empty() ? std::string(" (script at its end)")
                                                      : ", the script expects the " + Describe(steps_.front())));
        return false;
    }
    ScriptStep step = steps_.front();
    steps_.pop_front();
    if (step.cancel) {
        Transcript("[file dialog] cancelled");
        return false;
    }
    // The request is changed on acceptance alone; after a refusal or a cancel fileName is as the
    // caller left it.
    r.fileName = step.file;
    Transcript("[file dialog] " + step.file.ToUtf8());
    return true;
}

// Put together afresh at each call from the noted failures and the steps still queued, so asked in
// mid-run it also lists steps that are yet to come. A step left queued by a mismatch appears here
// in addition to the failure noted then.
std::vector<std::string> ScriptDriver::Failures() const {
    std::vector<std::string> all = failures_;
    for (const auto& s : steps_) all.push_back("the script's " + Describe(s) + " was never shown");
    return all;
}

}  // namespace ui
