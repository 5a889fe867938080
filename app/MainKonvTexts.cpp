/*
 * Keeps the core's Czech message texts as one shared, read-only set, turned from UTF-8 literals
 * into Windows-1250. Callers take whole messages from it, or fragments to join with a path, a
 * folder or a count.
 */
#include "app/MainKonvTexts.h"

#include "platform/Encoding.h"

namespace maintexts {

namespace {
std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }
} // namespace

const Core& CoreTexts() {
    // Built on the first call; a second thread arriving meanwhile waits for it. The initialisers
    // must follow the order of the fields in Core, or this does not compile.
    static const Core texts{
        .chooseWay = Cp("Musíte vybrat způsob převodu importovaných záznamů do stávajících dat!"),
        .inputTitle = Cp("Vstup dat"),
        .inputPrompt = Cp("Zadejte zdrojové uložiště dat"),
        .inputNotHeld = Cp("Název složky obsahuje znaky, které program nemůže zapsat v kódování Windows-1250 (zde "
                           "místo nich stojí ?): "),
        .inputNotHeldEnd = Cp("\nZadejte složku, v jejímž názvu takové znaky nejsou."),
        .cannotReadFile = Cp("Nelze přečíst soubor "),
        .stopQuestion = Cp("Přerušit převod? Rozpracovaná tabulka se vrátí do stavu před převodem."),
        .noLogViewer = Cp("Protokol převodu nelze otevřít v prohlížeči textu. Je uložen v souboru "),
        .lblDataHint = Cp("Dvojklikem zadáte jinou složku starých dat."),
        .addAgainQuestion = Cp("\n\nPřidat je znovu? Tabulky by je pak obsahovaly dvakrát.\n"
                               "Ano - přidat znovu, Ne - převést jen ostatní tabulky, Storno - převod zrušit."),
        .resumeOf = Cp("Převod z "),
        .resumeTicked = Cp(" nebyl dokončen: vybrány zbývající tabulky ("),
    };
    return texts;
}

// The folder must already be Windows-1250, because the three parts are joined byte by byte.
std::string InputNotHeld(const std::string& folder) {
    return CoreTexts().inputNotHeld + folder + CoreTexts().inputNotHeldEnd;
}

} // namespace maintexts
