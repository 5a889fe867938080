// konverze_gendata: writes the old data files of a sample agenda (see GenOptions.h).
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/AgendaIndexes.h"
#include "tools/GenOptions.h"
#include "tools/OldFiles.h"

// Returns 0 when all went well or help was asked for, 1 when something could not be written and 2
// for wrong arguments.
int main(int argc, char** argv) {
    std::string error;
    const auto options = gendata::ParseGenOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "konverze_gendata: " << error << "\n" << gendata::GenUsage;
        return 2;
    }
    if (options->help) {
        std::cout << gendata::GenUsage << gendata::GenHelp;
        return 0;
    }
    const std::filesystem::path folder(options->folder);
    // With an error code the call reports failure without throwing; a folder that already exists
    // is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "konverze_gendata: cannot create " << folder.string() << ": " << ec.message() << "\n";
        return 1;
    }

    // One failed file does not stop the run: its message is printed, the remaining files are still
    // tried, and the failure is remembered for the exit code.
    int status = 0;
    for (const gendata::OldFile& file : gendata::OldFiles(options->world)) {
        if (!gendata::WriteOldFile(folder, file, error)) {
            std::cerr << "konverze_gendata: " << error << "\n";
            status = 1;
        }
    }
    if (options->agenda) {
        for (const gendata::AgendaIndex& index : gendata::AgendaIndexes()) {
            // An index kept because its table is in the folder is reported on standard output and
            // leaves the status alone; only a failed write makes the exit code 1.
            switch (gendata::WriteAgendaIndex(folder, index)) {
            case gendata::IndexWrite::Written:
                break;
            case gendata::IndexWrite::KeptBesideTable:
                std::cout << "konverze_gendata: " << index.table << ".idx left as it is: the folder holds "
                          << index.table << ".DBF\n";
                break;
            case gendata::IndexWrite::Failed:
                std::cerr << "konverze_gendata: cannot write " << index.table << ".idx\n";
                status = 1;
                break;
            }
        }
    }
    return status;
}
