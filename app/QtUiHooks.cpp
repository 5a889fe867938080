/*
 * Puts modal Qt dialogs behind the platform layer's user-interface hooks, so that the core can
 * tell and ask without knowing Qt. Texts come in as Windows-1250 and become QString on the way to
 * the screen; a typed answer is converted back on the way out. Each box runs its own event loop
 * and returns once it is closed. The confirm and closeQuestion hooks share one pointer, through
 * which the second ends the first while it still waits.
 */
#include "app/QtUiHooks.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/MainKonvTexts.h"
#include "app/ScreenText.h"
#include "platform/Ui.h"

namespace {

// A lower bound for the field's limit, not a fixed cap: a start text of 40 characters leaves it at
// 255, one of 300 raises it to 300.
constexpr int InputMaxLength = 255;

// The stop question while it is open, for closing it when the run has ended.
QPointer<QMessageBox> openQuestion;

void ShowBox(QMessageBox::Icon icon, const QString& caption, const std::string& text) {
    QMessageBox box(icon, caption, ScreenText(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool InputQuery(const std::string& title, const std::string& prompt, std::string& value) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(ScreenText(title));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(ScreenText(prompt), &dialog));
    auto* edit = new QLineEdit(&dialog);
    const QString start = ScreenText(value);
    // A longer start text (a folder from the agenda list) stays whole: cut, it
    // would name another folder.
    edit->setMaxLength(std::max(InputMaxLength, static_cast<int>(start.size())));
    edit->setText(start);
    edit->selectAll();
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(maintexts::InputOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(maintexts::InputCancel));
    // A folder whose name the core cannot hold is refused with its reason; the
    // dialog stays open for another.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, edit] {
        // OK goes through this check instead of straight to accept(), so the dialog can only be
        // accepted with a text that Windows-1250 can hold.
        if (platform::Cp1250Holds(edit->text().toStdString())) return dialog.accept();
        // The hook expects Windows-1250 for both arguments and converts them back for the screen,
        // hence the conversion of the UTF-8 caption here.
        platform::Ui().warningBox(maintexts::InputNotHeld(CoreText(edit->text())),
                                  platform::Cp1250FromUtf8(maintexts::Caption));
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(300);
    // After Cancel, Esc or the title bar the caller's value keeps what it held before.
    if (dialog.exec() != QDialog::Accepted) return false;
    value = CoreText(edit->text());
    return true;
}

} // namespace

void InstallQtUiHooks() {
    auto& ui = platform::Ui();
    // The lambdas below copy this caption, since they are called long after this function has
    // returned.
    const QString appCaption = QString::fromUtf8(maintexts::Caption);
    ui.messageBox = [appCaption](const std::string& text) { ShowBox(QMessageBox::NoIcon, appCaption, text); };
    ui.warningBox = [](const std::string& text, const std::string& caption) {
        ShowBox(QMessageBox::Warning, ScreenText(caption), text);
    };
    ui.errorBox = [appCaption](const std::string& text) { ShowBox(QMessageBox::Critical, appCaption, text); };
    ui.inputQuery = InputQuery;
    ui.confirm = [appCaption](const std::string& text) {
        QMessageBox box(QMessageBox::Question, appCaption, ScreenText(text), QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QString::fromUtf8(maintexts::ConfirmYes));
        box.button(QMessageBox::No)->setText(QString::fromUtf8(maintexts::ConfirmNo));
        // Enter on the untouched box must not stop a run; whatever is not Yes counts as no.
        box.setDefaultButton(QMessageBox::No);
        // Set before exec(), which blocks: closeQuestion can only be called from an event that
        // this box's own loop handles.
        openQuestion = &box;
        const bool yes = box.exec() == QMessageBox::Yes;
        openQuestion = nullptr;
        return yes;
    };
    ui.closeQuestion = [] {
        // Clicking No makes the waiting exec() return, so confirm answers false as if the user had
        // declined. With no question open, nothing happens.
        if (openQuestion) openQuestion->button(QMessageBox::No)->click();
    };
    ui.yesNoCancel = [appCaption](const std::string& text) {
        QMessageBox box(QMessageBox::Question, appCaption, ScreenText(text),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QString::fromUtf8(maintexts::ConfirmYes));
        box.button(QMessageBox::No)->setText(QString::fromUtf8(maintexts::ConfirmNo));
        box.button(QMessageBox::Cancel)->setText(QString::fromUtf8(maintexts::ConfirmCancel));
        box.setDefaultButton(QMessageBox::No);
        // Esc and the title bar then mean Cancel, which is kept apart from No, the choice that
        // Enter makes.
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        return answer == QMessageBox::Yes ? platform::Answer::Yes
               : answer == QMessageBox::No ? platform::Answer::No
                                           : platform::Answer::Cancel;
    };
    ui.beep = [] { QApplication::beep(); };
}
