// The generator's Czech texts, written as UTF-8 and converted to Windows-1250 once.
#include "tools/GenTexts.h"

#include <initializer_list>

#include "platform/Encoding.h"

namespace gendata {
namespace {

// Each text below that may hold Czech letters passes through here once. The literals have to be
// stored and compiled as UTF-8 for this to work, and a new word may use only characters that
// Windows-1250 has; the en dash and the × sign do. Byte lengths shrink on the way: "Novák" is six
// bytes in UTF-8 and five afterwards, which matters for fields counted in bytes.
std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }

// Converts a list entry by entry and keeps its order, its empty strings and its repeats. The
// record makers draw from the results with rng.Pick, so repeating an entry gives it more places to
// be drawn from, and an empty entry stands for a field left blank.
std::vector<std::string> List(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    out.reserve(utf8.size());
    for (const char* s : utf8) out.push_back(Cp(s));
    return out;
}

// Fills the whole vocabulary, one field after another. Entries are chosen by position from seeded
// draws, so inserting, removing or reordering words changes the data that a given seed produces.
// Nothing in here may call Words(), because its static object is still being initialised while
// this runs.
Vocabulary Build() {
    Vocabulary v;
    // Male form, female form and ASCII form, in the order of the fields of Surname. All three are
    // strings, so a swapped pair would compile unnoticed. The ASCII form is stored unconverted,
    // since ASCII bytes are the same in both encodings.
    struct S { const char *m, *f, *a; };
    // The list type is spelt out because a bare list of nested braces has no type the loop could
    // deduce.
    for (S s : std::initializer_list<S>{
             {"Novák", "Nováková", "novak"},         {"Dvořák", "Dvořáková", "dvorak"},
             {"Černý", "Černá", "cerny"},            {"Procházka", "Procházková", "prochazka"},
             {"Kučera", "Kučerová", "kucera"},       {"Veselý", "Veselá", "vesely"},
             {"Horák", "Horáková", "horak"},         {"Němec", "Němcová", "nemec"},
             {"Pokorný", "Pokorná", "pokorny"},      {"Marek", "Marková", "marek"},
             {"Pospíšil", "Pospíšilová", "pospisil"}, {"Hájek", "Hájková", "hajek"},
             {"Jelínek", "Jelínková", "jelinek"},    {"Růžička", "Růžičková", "ruzicka"},
             {"Beneš", "Benešová", "benes"},         {"Fiala", "Fialová", "fiala"},
             {"Sedláček", "Sedláčková", "sedlacek"}, {"Doležal", "Doležalová", "dolezal"},
             {"Zeman", "Zemanová", "zeman"},         {"Kolář", "Kolářová", "kolar"},
             {"Navrátil", "Navrátilová", "navratil"}, {"Čermák", "Čermáková", "cermak"},
             {"Štěpánek", "Štěpánková", "stepanek"}, {"Říha", "Říhová", "riha"},
             {"Šťastný", "Šťastná", "stastny"},      {"Žák", "Žáková", "zak"},
             {"Vávra", "Vávrová", "vavra"},          {"Kříž", "Křížová", "kriz"},
         })
        v.surnames.push_back({Cp(s.m), Cp(s.f), s.a});

    // Male and female first names stay in separate lists so that ContactPerson can match them with
    // the right form of the surname: "Jan Novák", but "Jana Nováková".
    v.maleNames = List({"Jan", "Petr", "Josef", "Pavel", "Jiří", "Tomáš", "Miroslav", "František", "Zdeněk",
                        "Luboš", "Václav", "Jaroslav", "Ladislav", "Oldřich"});
    v.femaleNames = List({"Jana", "Marie", "Eva", "Hana", "Lenka", "Alena", "Věra", "Zdeňka", "Jitka", "Šárka",
                          "Ludmila", "Růžena", "Dagmar", "Iveta"});
    // A title brings its own trailing space, because ContactPerson joins it straight to the first
    // name. The empty ones, three of eleven, therefore leave no stray blank at the start.
    v.titles = List({"", "", "", "Ing. ", "Ing. ", "Mgr. ", "JUDr. ", "RNDr. ", "Bc. ", "p. ", "pí "});
    // A role brings its own separator in front: "Ing. " + "Jan" + " " + "Novák" + ", jednatel"
    // gives "Ing. Jan Novák, jednatel".
    v.roles = List({"", "", "", ", jednatel", ", ředitel", ", účetní", ", zásobování", ", vedoucí skladu",
                    " (obchod)", " - mistr"});

    // The ASCII form is not always the name without its accents: some are short forms, such as
    // "zd" and "od". It can't be computed from the name and has to be given by hand for a new
    // trade.
    struct T { const char *n, *a; };
    for (T t : std::initializer_list<T>{
             {"Stavebniny", "stavebniny"},    {"Elektro", "elektro"},        {"Dřevovýroba", "drevovyroba"},
             {"Autodoprava", "autodoprava"},  {"Strojírny", "strojirny"},    {"Pekárny", "pekarny"},
             {"Kovovýroba", "kovovyroba"},    {"Zemědělské družstvo", "zd"}, {"Tiskárna", "tiskarna"},
             {"Instalatérství", "instal"},    {"Železářství", "zelezarstvi"}, {"Nábytek", "nabytek"},
             {"Obchodní dům", "od"},          {"Truhlářství", "truhlarstvi"}, {"Sklárny", "sklarny"},
             {"Cukrovar", "cukrovar"},        {"Pila", "pila"},              {"Vinařství", "vinarstvi"},
         })
        v.trades.push_back({Cp(t.n), t.a});
    // The same legal form appears with and without a comma, and each non-empty entry starts with
    // its own separator, so it can follow a name directly.
    v.legalForms = List({" s.r.o.", ", s.r.o.", ", spol. s r.o.", " spol. s r.o.", " a.s.", ", a.s.", " v.o.s.",
                         " k.s.", "", " - velkoobchod"});
    v.familyForms = List({" a syn, s.r.o.", " & spol. s r.o.", " s.r.o.", " a.s.", " - ELEKTRO", " - stavby",
                          ", soukromý zemědělec", " - truhlářství"});

    // Street names only: StreetLine adds the space and the house number.
    v.streets = List({"Květná", "Husova", "Náměstí Míru", "Palackého třída", "Žerotínova", "U Výstaviště",
                      "Štefánikova", "Masarykova", "Nádražní", "Černopolní", "Údolní", "Křižíkova", "Jiráskova",
                      "Komenského", "Dělnická", "Průmyslová", "Lidická", "Tř. Kpt. Jaroše", "Na Příkopě",
                      "Vídeňská", "Cejl", "Šumavská", "Pražská", "Zahradní", "Kounicova", "Tyršova",
                      "Smetanova", "Nová", "Hřbitovní", "Za Mlýnem"});
    // Post code, name and ASCII form. The ASCII form does not identify a town: both Brno entries
    // carry "brno" and both Prague entries "praha".
    struct W { const char *p, *n, *a; };
    for (W w : std::initializer_list<W>{
             {"602 00", "Brno", "brno"},                    {"110 00", "Praha 1", "praha"},
             {"702 00", "Ostrava", "ostrava"},              {"301 00", "Plzeň", "plzen"},
             {"370 01", "České Budějovice", "cbudejovice"}, {"500 02", "Hradec Králové", "hradec"},
             {"779 00", "Olomouc", "olomouc"},              {"586 01", "Jihlava", "jihlava"},
             {"760 01", "Zlín", "zlin"},                    {"695 01", "Hodonín", "hodonin"},
             {"674 01", "Třebíč", "trebic"},                {"568 02", "Svitavy", "svitavy"},
             {"434 01", "Most", "most"},                    {"400 01", "Ústí nad Labem", "usti"},
             {"530 02", "Pardubice", "pardubice"},          {"460 01", "Liberec", "liberec"},
             {"792 01", "Bruntál", "bruntal"},              {"397 01", "Písek", "pisek"},
             {"612 00", "Brno - Královo Pole", "brno"},     {"140 00", "Praha 4 - Nusle", "praha"},
             {"591 01", "Žďár nad Sázavou", "zdar"},        {"664 42", "Modřice", "modrice"},
             {"686 01", "Uherské Hradiště", "uh"},          {"738 01", "Frýdek-Místek", "frydek"},
         })
        v.towns.push_back({Cp(w.p), Cp(w.n), w.a});
    // AddressText puts one of these on a line of its own between the name and the street, so an
    // entry must not contain a line break.
    v.poBoxes = List({"P. O. Box 12", "poštovní přihrádka 45", "Areál ČKD, hala 3", "Průmyslová zóna Jih",
                      "Budova B, 2. patro", "Skladový areál Čechovice"});
    // The lower-case "odběratel" is deliberately a second spelling of a group already in the list.
    // Folding ASCII letters alone would not make the two equal, because Ě and ě lie outside ASCII.
    v.groups = List({"ODBĚRATEL", "ODBĚRATEL", "DODAVATEL", "VELKOOBCHOD", "MALOOBCHOD", "SERVIS", "STÁT",
                     "PŘEPRAVCE", "odběratel"});
    // No empty entry here: Note decides by itself when a firm has no note, and it may join several
    // of these sentences with blanks.
    v.firmNotes = List({"Platí vždy převodem, splatnost 30 dní.", "Pozor – dlužník! Zboží jen za hotové.",
                        "Sleva 5 % na veškerý sortiment.", "Dodávky jen po telefonické domluvě.",
                        "Velmi spolehlivý odběratel; účetní paní Nováková, klapka 21.",
                        "Fakturovat na centrálu, zboží vozit na provozovnu.",
                        "Od 1. 1. nová adresa, staré faktury vrátila pošta.",
                        "Rámcová smlouva č. 12/2001 do konce roku.",
                        "Ceník B, skonto 2 % při platbě do 8 dnů.", "Neposílat upomínky, řeší jednatel osobně.",
                        "Převzetí zboží jen ve všední dny 7:00–14:30."});

    // Spellings as the old version's users typed them; the converter matches on
    // the first five letters, so the variety is the point.
    v.payMethods = List({"převodem", "převodem", "převodem", "Převodem", "PŘEVODEM", "převod", "hotově",
                         "v hotovosti", "Hotově", "HOTOVĚ", "dobírkou", "dobírka", "Dobírkou", "kartou VISA",
                         "kartou", "platební kartou", "šekem", "šek", "inkaso", " kartou", "", "ka", "zálohou",
                         "zápočtem", "příkazem"});
    // The codes are two bytes wide only after conversion; "ČD" takes three in UTF-8. The entry of
    // two blanks is a code that was left unfilled.
    v.shipping = List({"PO", "OS", "KU", "ČD", "VL", "DP", "  "});
    // Drawn without regard to the kind of document, so a note about a credit note can stand on any
    // of them.
    v.documentNotes = List({"", "", "Dodávka dle objednávky", "Zboží převzal: Novák", "Dobropis k reklamaci",
                            "Záloha na materiál", "Splátka 2/3", "Fakturace za 3. čtvrtletí", "Vráceno – špatná adresa",
                            "Upomínka odeslána", "Dle smlouvy o dílo"});
    v.documentTexts = List({"", "Fakturujeme Vám za dodané zboží dle dodacího listu.",
                            "Fakturujeme Vám za provedené práce dle smlouvy o dílo.",
                            "Vyúčtování přepravy zboží na Vaši provozovnu.",
                            "Dobropisujeme Vám vrácené zboží – vadné kusy z reklamace.",
                            "Zálohová faktura na dodávku materiálu, splatná předem.",
                            "Nájemné za skladové prostory, měsíc dle data plnění.",
                            "Oprava a servis strojního zařízení u zákazníka včetně dopravy."});
    v.orderPrefixes = List({"OBJ ", "obj. č. ", "tel. ", "fax ", "ústně ", "Obj-"});
    // MakeFuhradyRecord picks the note before it works out the amount, so "Částečná úhrada" may
    // accompany a payment in full.
    v.paymentNotes = List({"", "", "Úhrada faktury", "Částečná úhrada", "Záloha dle dohody", "Platba kartou",
                           "Doplatek", "Zápočet pohledávek", "Úhrada v hotovosti na pokladně", "Přeplatek – vrátit",
                           "Platba z výpisu č. 45"});

    // Two or three characters long, and "NÁŘ" is not ASCII, so item codes built on these have
    // neither a fixed prefix width nor plain letters throughout.
    v.stockItemsPrefix = List({"ZB", "MT", "EL", "STV", "NÁŘ", "SP"});
    // Name and unit. The unit is converted too, because "pár" has an accent.
    struct I { const char *n, *u; };
    for (I i : std::initializer_list<I>{
             {"Šroub M8×40 pozinkovaný", "ks"},      {"Matice M8 DIN 934", "ks"},
             {"Cement portlandský 25 kg", "pyt"},    {"Cihla plná CP 290×140×65", "ks"},
             {"Kabel CYKY 3×2,5", "m"},              {"Žárovka 60 W E27", "ks"},
             {"Barva fasádní bílá 15 l", "ks"},      {"Lepidlo na dlažbu 25 kg", "pyt"},
             {"Hřebíky 80 mm", "kg"},                {"Dlažba Šárka 30×30", "bal"},
             {"Trubka PVC 110 mm", "m"},             {"Pletivo čtyřhranné 150 cm", "bm"},
             {"Sádrokarton 12,5 mm", "ks"},          {"Izolace minerální 100 mm", "bal"},
             {"Okap pozinkovaný 3 m", "ks"},         {"Štěrk frakce 8–16", "t"},
             {"Písek říční praný", "m3"},            {"Vrut do dřeva 4×40", "bal"},
             {"Silikon sanitární bílý", "ks"},       {"Kolečko zahradní 80 l", "ks"},
             {"Rukavice pracovní kožené", "pár"},    {"Žebřík hliníkový 3×9 příček", "ks"},
             {"Olej motorový 15W-40", "l"},          {"Řezný kotouč 125 mm", "ks"},
         })
        v.stockItems.push_back({Cp(i.n), Cp(i.u)});
    // Suffixes with their own leading space; three of the eight are empty and leave the item's
    // name as it is.
    v.itemVariants = List({"", "", "", " - výprodej", " (II. jakost)", " šedá", " hnědá", " balení 10 ks"});
    v.stores = List({"Hlavní sklad", "Sklad Brno - Slatina", "Prodejna Hodonín", "Sklad stavebnin Třebíč",
                     "Konsignační sklad Žďár", "Příruční sklad dílny", "Sklad vadného zboží",
                     "Velkoobchodní sklad Modřice"});
    // IsIssue in MakeHistory.cpp knows issues by "VY" and "vy", which make up four of these eight
    // entries, and "IN" is tested there as well. A new code for an issue has to be added to
    // IsIssue too, or its quantities come out positive.
    v.movementKinds = List({"PR", "VY", "VY", "VY", "PŘ", "IN", "RE", "vy"});
    // Drawn independently of the movement's kind; three of the ten are empty.
    v.movementNotes = List({"", "", "", "Reklamace – vadný kus", "Inventurní rozdíl", "Převod mezi sklady",
                            "Dodáno bez faktury", "Vráceno zákazníkem", "Zboží poškozené při přepravě",
                            "Výdej na zakázku č. 17"});
    v.banks = List({"Komerční banka", "Česká spořitelna", "ČSOB", "Investiční banka", "Živnostenská banka",
                    "Raiffeisenbank", "Poštovní spořitelna", "Agrobanka Praha"});
    // Whole words, strings of letters and a combination with "+" are mixed here, so the rights
    // have no single format.
    v.rights = List({"ALL", "FAKTURY", "SKLAD", "FSU", "FS", "S", "ČTENÍ", "ÚČTÁRNA", "ADRESÁŘ+SKLAD"});
    v.userNotes = List({"", "", "Zástup za dovolenou: účetní.", "Přístup jen z pokladny v přízemí.",
                        "Heslo měnit každý měsíc, naposledy v březnu.", "Pracuje na zkrácený úvazek.",
                        "Vedoucí skladu, oprávněn k inventurám a k převodům mezi sklady."});
    v.adminName = Cp("Správce systému");
    return v;
}

} // namespace

// The reference stays valid until the program ends, so callers keep references to single towns or
// surnames instead of copying them.
const Vocabulary& Words() {
    // A local static is built on the first call, and the language guarantees that this happens
    // once even with several threads. If Build throws, the next call tries again.
    static const Vocabulary words = Build();
    return words;
}

} // namespace gendata
