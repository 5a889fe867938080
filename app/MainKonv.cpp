/*
 * Builds the main window from the positions in layout and the captions in maintexts, and serves as
 * the view through which MainKonvLogic reads and changes the controls. A control's event goes into
 * logic, which decides and calls back into the view methods at the end. Reports from the run's
 * thread enter through RunOnWindowThread, so widgets are touched on the window's thread. The
 * constructor must create the controls before it connects them or calls FormCreate, and the
 * destructor ends the run before anything else goes. Text passes through ScreenText on its way to
 * the controls and through CoreText on its way back.
 */
#include "app/MainKonv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/MainKonvLayout.h"
#include "app/MainKonvTexts.h"
#include "app/RadioGroup.h"
#include "app/ScreenText.h"
#include "app/StatusPanel.h"
#include "convert/Job.h"

namespace {

// "MS Sans Serif" 8 pt where it exists; elsewhere the system's sans at 8 pt, since
// Qt's usual 9 pt clips the captions laid out for the design font. The usual
// sans faces run wider than the design font, so the stand-in is semi-condensed.
QFont DesignFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    // QFontInfo reports the font Qt really resolved, so a family that differs from the requested
    // one means the design font was substituted.
    if (QFontInfo(font).family() != font.family()) {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPointSize(8);
        font.setStretch(QFont::SemiCondensed);
    }
    return font;
}

// Works on its own copy, so the caller's font stays as it was; a pointSize of 0 keeps the size.
QFont Bold(QFont font, int pointSize = 0) {
    font.setBold(true);
    if (pointSize > 0) font.setPointSize(pointSize);
    return font;
}

void Place(QWidget* widget, const layout::Rect& rect) { widget->setGeometry(rect.left, rect.top, rect.width, rect.height); }

QCheckBox* TickedBox(const char* text, QWidget* parent, const layout::Rect& rect) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    // A stand-in font may need a few pixels more than the design font did; the
    // box grows to the right rather than clip its caption.
    box->setGeometry(rect.left, rect.top, std::max(rect.width, box->sizeHint().width()), rect.height);
    box->setChecked(true);
    return box;
}

// The member that holds a table's check box.
template <typename Window>
auto& TableBoxOf(Window& window, convert::TableId table) {
    using convert::TableId;
    // Returns a reference to the pointer member itself: CreateControls assigns through it, while a
    // const window yields a pointer that can only be read. Uhrady leaves the switch for the last
    // return, so that every path returns a member.
    switch (table) {
        case TableId::Adresy: return window.adrChB;
        case TableId::Uzivatele: return window.usrchb;
        case TableId::Doklady: return window.HdrChb;
        case TableId::DokladyArchiv: return window.hdrArcChb;
        case TableId::Pohyby: return window.HstchB;
        case TableId::PohybyArchiv: return window.HstArcCHB;
        case TableId::Uhrady: break;
    }
    return window.uhrChb;
}

// The program's icon in every size it was rendered in (app/icon).
QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon/konverze-%1.png").arg(size), QSize(size, size));
    return icon;
}

// Changes size and colour on copies of the label's own font and palette, so the bold set in
// CreateControls survives each change of look.
void SetPanelFont(QLabel* panel, int pointSize, const QColor& color) {
    QFont font = panel->font();
    font.setPointSize(pointSize);
    panel->setFont(font);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, color);
    panel->setPalette(palette);
}

} // namespace

// The logic only stores the view reference here, which is why it can be handed over before any
// control exists. FormCreate comes last because it calls back into ShowSourceFolder, which needs
// lblData and the final geometry of Label1.
TMainKonvDlg::TMainKonvDlg(QWidget* parent) : QDialog(parent), logic(static_cast<MainKonvView&>(*this)) {
    setObjectName(QStringLiteral("MainKonvDlg"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(maintexts::Caption));
    setWindowIcon(ProgramIcon());
    setFont(DesignFont());
    CreateControls();
    SetTabOrder();
    ConnectHandlers();
    resize(layout::ClientWidth, layout::ClientHeight);
    move(layout::DesignLeft, layout::DesignTop);
    logic.FormCreate(this);
}

// Joins the run's thread while the controls still exist. The logic's own destructor calls EndWork
// again and then finds no thread left to join.
TMainKonvDlg::~TMainKonvDlg() { logic.EndWork(); }

void TMainKonvDlg::CreateControls() {
    using namespace maintexts;
    // The constructor has already set the design font on the window, so the bold variants below
    // derive from it.
    const QFont font = this->font();

    Label2 = new QLabel(QString::fromUtf8(maintexts::Label2), this);
    Place(Label2, layout::Label2);
    Label2->setFont(Bold(font));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 = new QLabel(QString::fromUtf8(maintexts::Label1), this);
    Place(Label1, layout::Label1);
    Label1->resize(std::max(layout::Label1.width, Label1->sizeHint().width()), layout::Label1.height);

    lblData = new QLabel(this);
    lblData->setTextFormat(Qt::PlainText);
    lblData->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette maroon = lblData->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblData->setPalette(maroon);
    Place(lblData, layout::lblData);

    rgAkce = new RadioGroup(QString::fromUtf8(maintexts::rgAkce),
                            {QString::fromUtf8(rgAkceOverwrite), QString::fromUtf8(rgAkceAppend)},
                            layout::rgAkceColumns, this);
    rgAkce->setObjectName(QStringLiteral("rgAkce"));
    Place(rgAkce, layout::rgAkce);

    BtnAkce = new QPushButton(QString::fromUtf8(maintexts::BtnAkce), this);
    Place(BtnAkce, layout::BtnAkce);
    BtnAkce->setFont(Bold(font));
    BtnAkce->setDefault(true);

    StatePnl = new StatusPanel(this);
    StatePnl->ShowLine(QStringLiteral(" "));
    Place(StatePnl, layout::StatePnl);
    StatePnl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatePnl->setAlignment(Qt::AlignCenter);
    // Bold 10 pt in black is also what SetStatusLook restores for Resting.
    StatePnl->setFont(Bold(font, 10));
    QPalette black = StatePnl->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    StatePnl->setPalette(black);
    StatePnl->setFocusPolicy(Qt::NoFocus);

    StateProgress = new QProgressBar(StatePnl);
    // Needs the panel's final size, so the panel is placed first: 319 x 21 puts the bar at 2, 16
    // with a size of 315 x 3.
    Place(StateProgress, layout::StateProgressIn(StatePnl->width(), StatePnl->height()));
    StateProgress->setTextVisible(false);
    StateProgress->setVisible(false);
    StatePnl->SetFootBar(StateProgress);

    btnCancel = new QPushButton(QString::fromUtf8(maintexts::btnCancel), this);
    Place(btnCancel, layout::btnCancel);

    GroupBox1 = new QGroupBox(QString::fromUtf8(maintexts::GroupBox1), this);
    Place(GroupBox1, layout::GroupBox1);
    for (const auto& design : layout::TableBoxes) {
        QCheckBox* box = TickedBox(design.caption, GroupBox1, design.rect);
        box->setObjectName(QString::fromLatin1(design.name));
        // Fills the member that TableBox reads later; SetTabOrder and the tick methods rely on
        // each table having its box by then.
        TableBoxOf(*this, design.table) = box;
    }

    chbJustData = TickedBox(maintexts::chbJustData, this, layout::chbJustData);

    edData = new QComboBox(this);
    edData->setEditable(false);
    Place(edData, layout::edData);

    edZpUhr = new QComboBox(this);
    edZpUhr->setEditable(false);
    Place(edZpUhr, layout::edZpUhr);
    // Though hidden, the list is live data: MakeJob reads these items back through PayMethodItems.
    for (const std::string& item : convert::DefaultPayMethods()) edZpUhr->addItem(ScreenText(item));
    edZpUhr->setToolTip(QString::fromUtf8(edZpUhrHint));
    edZpUhr->setFocusPolicy(Qt::NoFocus);
    edZpUhr->setVisible(false);

    // Object names as the design names them, for tools that find controls by name.
    const std::vector<std::pair<QObject*, const char*>> named{
        {Label2, "Label2"},     {Label1, "Label1"},       {lblData, "lblData"},         {BtnAkce, "BtnAkce"},
        {StatePnl, "StatePnl"}, {btnCancel, "btnCancel"}, {GroupBox1, "GroupBox1"},     {chbJustData, "chbJustData"},
        {edData, "edData"},     {edZpUhr, "edZpUhr"},     {StateProgress, "StateProgress"}};
    for (const auto& [object, name] : named) object->setObjectName(QString::fromLatin1(name));
}

void TMainKonvDlg::SetTabOrder() {
    std::vector<QWidget*> order{rgAkce->Button(0), rgAkce->Button(1), BtnAkce, btnCancel};
    for (const auto& design : layout::TableBoxes) order.push_back(TableBox(design.table));
    order.insert(order.end(), {chbJustData, edData});
    // Qt links one pair at a time, so the chain is built front to back, each widget following the
    // one before it.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TMainKonvDlg::ConnectHandlers() {
    connect(BtnAkce, &QPushButton::clicked, this, [this] { logic.BtnAkceClick(BtnAkce); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { logic.CancelPressed(); });
    // activated comes from the user's choice alone; clearing and refilling the list in ShowAgendas
    // therefore does not count as choosing an agenda.
    connect(edData, &QComboBox::activated, this, [this] { logic.AgendaChosen(); });
    lblData->installEventFilter(this);
}

// QDialog's close event calls reject too, so the title bar and CloseWindow pass the same question.
// When MayClose refuses, the dialog stays visible and Qt ignores the close.
void TMainKonvDlg::reject() {
    if (logic.MayClose()) QDialog::reject();
}

void TMainKonvDlg::keyPressEvent(QKeyEvent* event) {
    // Esc presses the cancel button, as the design's cancel button takes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Takes the button's whole path: CancelPressed, CloseWindow, then reject. The button stays
        // enabled during a run, so Esc can still raise the stop question.
        btnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMainKonvDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring from the task bar is not a new show.
    if (!event->spontaneous()) logic.Shown();
}

bool TMainKonvDlg::eventFilter(QObject* watched, QEvent* event) {
    // A QLabel has no double-click signal, hence the filter installed in ConnectHandlers;
    // returning true keeps the event from the label.
    if (watched == lblData && event->type() == QEvent::MouseButtonDblClick) {
        logic.SourceFolderDoubleClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- what the conversion reads of the window

int TMainKonvDlg::rgAkceItemIndex() const { return rgAkce->ItemIndex(); }

int TMainKonvDlg::edZpUhrCount() const { return edZpUhr->count(); }

std::string TMainKonvDlg::edZpUhrItem(int index) const {
    // An index outside the list gives an empty string.
    return index >= 0 && index < edZpUhr->count() ? CoreText(edZpUhr->itemText(index)) : std::string();
}

QCheckBox* TMainKonvDlg::TableBox(convert::TableId table) const { return TableBoxOf(*this, table); }

// --- the view the logic sees

void TMainKonvDlg::ShowSourceFolder(const std::string& folder, const std::string& tooltip) {
    // A long folder is shortened in the middle rather than run over Label1; the
    // tooltip has it whole.
    const int widest = layout::LblDataWidest(Label1->geometry().right() + 1);
    // QRect::right() is the last pixel inside, so 1 is added to get the first one beyond. With
    // Label1 at its design width that is 86, and the widest text is 328 - (86 + 8) = 234 pixels.
    lblData->setText(lblData->fontMetrics().elidedText(ScreenText(folder), Qt::ElideMiddle, widest));
    lblData->setToolTip(ScreenText(tooltip));
    // Sized to its text and anchored at its right edge, so it grows to the left.
    const int width = folder.empty() ? layout::lblData.width : std::min(widest, lblData->sizeHint().width());
    // The right edge stays at 328: a text 100 pixels wide starts at 228, and an empty folder falls
    // back to the design's 3 pixels at 325.
    lblData->setGeometry(layout::lblData.right() - width, layout::lblData.top, width, layout::lblData.height);
}

void TMainKonvDlg::ShowAgendas(const std::vector<std::string>& items) {
    edData->clear();
    for (const std::string& item : items) edData->addItem(ScreenText(item));
    // Qt selects the first item added to an empty list. Index -1 undoes that, and the logic takes
    // a negative index as no agenda chosen.
    edData->setCurrentIndex(-1);
}

int TMainKonvDlg::ChosenAgenda() const { return edData->currentIndex(); }

bool TMainKonvDlg::TableTicked(convert::TableId table) const { return TableBox(table)->isChecked(); }

void TMainKonvDlg::SetTableTicked(convert::TableId table, bool ticked) { TableBox(table)->setChecked(ticked); }

// A negative index means no way is chosen yet; BtnAkceClick then asks for one and starts no run.
int TMainKonvDlg::WayOfTransfer() const { return rgAkceItemIndex(); }

void TMainKonvDlg::SetWayOfTransfer(int item) { rgAkce->SetItemIndex(item); }

bool TMainKonvDlg::LeaveOutDeleted() const { return chbJustData->isChecked(); }

void TMainKonvDlg::SetLeaveOutDeleted(bool ticked) { chbJustData->setChecked(ticked); }

// Keeps the list's order and hands the names over in the core's encoding.
std::vector<std::string> TMainKonvDlg::PayMethodItems() const {
    std::vector<std::string> items;
    for (int index = 0; index < edZpUhrCount(); ++index) items.push_back(edZpUhrItem(index));
    return items;
}

void TMainKonvDlg::ShowStatusLine(const std::string& line) { StatePnl->ShowLine(ScreenText(line)); }

// ShowState sets Reporting with each line and Resting after its wait; Stopped marks a refused or
// incomplete run and lasts until another look is set.
void TMainKonvDlg::SetStatusLook(StatusLook look) {
    switch (look) {
        case StatusLook::Reporting: SetPanelFont(StatePnl, 8, QColor(0, 0, 128)); return;
        case StatusLook::Stopped: SetPanelFont(StatePnl, 10, Qt::red); return;
        case StatusLook::Resting: break;
    }
    SetPanelFont(StatePnl, 10, Qt::black);
}

void TMainKonvDlg::ShowProgressBar(std::int32_t done, std::int32_t total) {
    // A range of 0 to 0 would turn the bar into Qt's busy indicator, so an empty table gets 0 to
    // 1.
    StateProgress->setRange(0, std::max(total, 1));
    // QProgressBar ignores a value beyond its range, so done is capped: 12 of 10 shows as 10.
    StateProgress->setValue(std::min(done, std::max(total, 1)));
    if (!StateProgress->isVisible()) {
        StateProgress->setVisible(true);
        // The line moves up to make room for the bar.
        StatePnl->update();
    }
}

void TMainKonvDlg::HideProgressBar() {
    // ShowState and WorkEnded call this whether or not a bar is up; a hidden one costs no repaint.
    if (!StateProgress->isVisible()) return;
    StateProgress->setVisible(false);
    StatePnl->update();
}

void TMainKonvDlg::EnableOptions(bool enabled) {
    // btnCancel is left out on purpose of the list, since it is how a run gets stopped. Disabling
    // GroupBox1 disables the table boxes inside it as well.
    for (QWidget* control : std::initializer_list<QWidget*>{GroupBox1, rgAkce, chbJustData, edData, BtnAkce, lblData})
        control->setEnabled(enabled);
}

void TMainKonvDlg::CloseWindow() { close(); }

void TMainKonvDlg::RunOnWindowThread(std::function<void()> call) {
    // Queued to this window: Qt drops the call when the window has gone.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}
