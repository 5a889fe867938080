#pragma once
// The Czech words the sample data is made of, in Windows-1250. Where a word also
// feeds a code, an e-mail or a web address, it carries an ASCII form beside it.
#include <string>
#include <vector>

namespace gendata {

struct Surname {
    std::string male;
    std::string female;
    std::string ascii;  // "dvorak" for Dvořák
};

struct Town {
    std::string postCode;  // "602 00"
    std::string name;
    std::string ascii;
};

struct Trade {
    std::string name;  // "Stavebniny"
    std::string ascii;
};

struct StockItem {
    std::string name;
    std::string unit;
};

struct Vocabulary {
    std::vector<Surname> surnames;
    std::vector<std::string> maleNames;
    std::vector<std::string> femaleNames;
    std::vector<std::string> titles;        // "Ing. ", "" ...
    std::vector<std::string> roles;         // ", jednatel" ...
    std::vector<Trade> trades;
    std::vector<std::string> legalForms;    // " s.r.o.", ", spol. s r.o.", " a.s." ...
    std::vector<std::string> familyForms;   // " a syn, s.r.o." ...
    std::vector<std::string> streets;
    std::vector<Town> towns;
    std::vector<std::string> poBoxes;       // "P. O. Box 12" style lines
    std::vector<std::string> groups;        // SKUP of the address book
    std::vector<std::string> firmNotes;
    std::vector<std::string> payMethods;    // payment methods by name, in many spellings
    std::vector<std::string> shipping;      // two-character codes
    std::vector<std::string> documentNotes;
    std::vector<std::string> documentTexts;
    std::vector<std::string> orderPrefixes;
    std::vector<std::string> paymentNotes;
    std::vector<std::string> stockItemsPrefix;  // category codes of stock items
    std::vector<StockItem> stockItems;
    std::vector<std::string> itemVariants;
    std::vector<std::string> stores;
    std::vector<std::string> movementKinds;  // typM
    std::vector<std::string> movementNotes;
    std::vector<std::string> banks;
    std::vector<std::string> rights;
    std::vector<std::string> userNotes;
    std::string adminName;  // the first user's name line
};

// Converted from the source's UTF-8 once, on first use.
const Vocabulary& Words();

} // namespace gendata
