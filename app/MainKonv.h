#pragma once
// The program's one window: the agenda and source folders, the tables to convert,
// the way of transfer, the run and its status line. Texts held for the core
// (folders, log lines) are Windows-1250; folders are Windows paths ending in a
// backslash.
#include <QDialog>
#include <cstdint>
#include <string>

#include "convert/Job.h"
#include "convert/Tables.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class RadioGroup;

class TMainKonvDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMainKonvDlg(QWidget* parent = nullptr);

    // Controls, in their declaration order; the check boxes live in GroupBox1.
    QLabel* Label2;
    QLabel* Label1;
    QLabel* lblData;  // the source folder of the old files
    RadioGroup* rgAkce;
    QPushButton* BtnAkce;
    QLabel* StatePnl;
    QPushButton* btnCancel;
    QGroupBox* GroupBox1;
    QCheckBox* adrChB;
    QCheckBox* usrchb;
    QCheckBox* uhrChb;
    QCheckBox* HdrChb;
    QCheckBox* HstchB;
    QCheckBox* hdrArcChb;
    QCheckBox* HstArcCHB;
    QCheckBox* chbJustData;
    QComboBox* edData;
    QComboBox* edZpUhr;  // never shown: the list of payment-method names
    // Inside the foot of StatePnl: how far the current table is, during a run.
    QProgressBar* StateProgress;

    std::string AppDir;
    std::string TargetDir;
    std::string TemplateDir;

    // Handlers; Sender is the object that raised the event.
    void FormCreate(QObject* Sender = nullptr);
    void FormShow(QObject* Sender = nullptr);
    void edDataChange(QObject* Sender = nullptr);
    void lblDataDblClick(QObject* Sender = nullptr);
    void btnCancelClick(QObject* Sender = nullptr);
    void BtnAkceClick(QObject* Sender = nullptr);

    // Shows a line in StatePnl and appends it to import.log: count -1 shows the
    // text, otherwise the count line of a converter.
    void ShowState(std::int32_t count, const std::string& text);

    // The converters of the core, each asked for with the window's job.
    void ImportAdr();
    void ImportUsr();
    void ImportHdr(bool archive);
    void ImportHst(bool archive);
    void ImportUhr();

    // What the conversion reads of the window, in Windows-1250.
    std::string lblDataText() const;
    void SetlblDataText(const std::string& folder);
    int rgAkceItemIndex() const;
    int edZpUhrCount() const;
    std::string edZpUhrItem(int index) const;
    // The folders, the way of transfer, chbJustData and the payment methods of
    // edZpUhr as a job for the core.
    convert::Job MakeJob() const;
    // The check box that ticks the table for a run.
    QCheckBox* TableBox(convert::TableId table) const;

    std::string LogPath() const { return AppDir + "import.log"; }
    bool RunUnderWay() const { return running_; }

    // What a run shows and asks while it goes: the current table's progress, whether
    // the user asked to stop, and its end (in red when not every table was converted).
    void ShowProgress(std::int32_t done, std::int32_t total);
    bool StopAsked() const { return stopAsked_; }
    void ShowRunEnd(bool complete);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Esc, the title bar and btnCancelClick all end here; during a run they ask
    // whether to stop it, and the window stays open.
    void reject() override;

private:
    void CreateControls();
    void SetTabOrder();
    void ConnectHandlers();
    void PressBtnAkce();
    // The options and Spustit take no input while a run goes.
    void EnableOptions(bool enabled);
    // Calls a handler so that no exception reaches Qt: its message goes to the
    // error box and the window stays open.
    template <typename Handler>
    void Guarded(Handler&& handler);

    bool running_ = false;
    bool stopAsked_ = false;
    std::string lblDataFolder_;  // the whole folder; the label may show it shortened
};
