#pragma once
// The window's own Czech texts. Captions go to the screen as UTF-8; the texts
// that enter the core (log lines, message boxes) come from CoreTexts(), converted
// to Windows-1250 once.
#include <string>

namespace maintexts {

// Screen captions, UTF-8.
inline constexpr const char* Caption = "Konverze dat";
inline constexpr const char* Label2 =
    "Tato převede data ze staré verze programu TARVEX do nové. Operace by měla by být spuštěna po "
    "ukončení práce na ostatních počítačích.";
inline constexpr const char* Label1 = "Datová agenda";
inline constexpr const char* rgAkce = "Importované záznamy - způsob převodu";
inline constexpr const char* rgAkceOverwrite = "přepsat existující";
inline constexpr const char* rgAkceAppend = "přidat ke stávajícím";
inline constexpr const char* BtnAkce = "Spustit";
inline constexpr const char* btnCancel = "Konec";
inline constexpr const char* GroupBox1 = "Importovat tabulky";
inline constexpr const char* adrChB = "Adresář firem";
inline constexpr const char* usrchb = "Uživatelé";
inline constexpr const char* uhrChb = "Úhrady dokladů";
inline constexpr const char* HdrChb = "Doklady";
inline constexpr const char* HstchB = "Pohyby";
inline constexpr const char* hdrArcChb = "Archív dokladů";
inline constexpr const char* HstArcCHB = "Archív pohybů";
inline constexpr const char* chbJustData = "Neimportovat vymazané záznamy";
inline constexpr const char* edZpUhrHint = "Způsob úhrady";

// Buttons of the input dialog and of a question.
inline constexpr const char* InputOk = "OK";
inline constexpr const char* InputCancel = "Storno";
inline constexpr const char* ConfirmYes = "Ano";
inline constexpr const char* ConfirmNo = "Ne";
inline constexpr const char* ConfirmCancel = "Storno";

// Texts that enter the core, Windows-1250.
struct Core {
    std::string chooseWay;        // message box when no way of transfer is chosen
    std::string inputTitle;       // lblData's input dialog
    std::string inputPrompt;
    std::string inputNotHeld;     // see InputNotHeld
    std::string inputNotHeldEnd;
    std::string cannotReadFile;   // + path
    std::string stopQuestion;     // Konec, Esc or the title bar during a run
    std::string noLogViewer;      // + the log's path, when no viewer could be started
    std::string lblDataHint;      // lblData's tooltip: the whole folder, then this hint
    // After the sentences of the tables whose records are in them already: whether
    // to add them again, and what each answer does.
    std::string addAgainQuestion;
    // The status line when the agenda's last run did not finish: resumeOf + its
    // start + resumeTicked + count + ")" + ", " + way + ", " + deleted records.
    std::string resumeOf;
    std::string resumeTicked;
};
const Core& CoreTexts();

// The box over the input dialog, which stays open, for a folder whose name has
// characters that Windows-1250 lacks; `folder` as the program would take it.
std::string InputNotHeld(const std::string& folder);

} // namespace maintexts
