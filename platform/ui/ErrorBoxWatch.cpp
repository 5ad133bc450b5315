/*
 * Records the text of error boxes, then hands each request to the wrapped driver, whose answer
 * goes back unchanged.
 */
#include "platform/ui/ErrorBoxWatch.h"

namespace ui {

// A null driver is replaced by a DefaultDriver, since the forwarding calls use inner_ unchecked.
ErrorBoxWatch::ErrorBoxWatch(std::unique_ptr<Driver> inner)
    : inner_(inner ? std::move(inner) : std::make_unique<DefaultDriver>()) {}

int ErrorBoxWatch::MessageBox(const MessageBoxRequest& request) {
    if ((request.flags & MB_ICONMASK) == MB_ICONERROR) {
        std::string caption = request.caption.ToUtf8();
        errors_.push_back((caption.empty() ? std::string() : caption + ": ") + request.text.ToUtf8());
    }
    return inner_->MessageBox(request);
}

int ErrorBoxWatch::ShowModal(ModalForm& form) {
    if (form.ShowsError()) {
        std::vector<UnicodeString> lines = form.Describe();
        std::string text = form.FormCaption().ToUtf8();
        for (size_t i = 1; i < lines.size(); ++i) text += (i == 1 ? ": " : " ") + lines[i].ToUtf8();
        errors_.push_back(text);
    }
    return inner_->ShowModal(form);
}

}  // namespace ui
