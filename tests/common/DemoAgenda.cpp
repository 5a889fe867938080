/*
 * Builds the program folder from two copied inputs and a generator run, whose exit code decides
 * the result.
 */
#include "DemoAgenda.h"

#include <gtest/gtest.h>

#include "RunCommand.h"

namespace fs = std::filesystem;

bool MakeDemoAgenda(const fs::path& programFolder, const std::vector<std::string>& generatorArgs) {
    fs::create_directories(programFolder / "CVICNA");
    fs::copy_file(KONVERZE_DEMO_LIST, programFolder / "zavody.ini", fs::copy_options::overwrite_existing);
    // Without an overwrite option this copy throws if a file is already in DEFAULT, so the folder
    // must be fresh.
    fs::copy(KONVERZE_DEFAULT_DIR, programFolder / "DEFAULT", fs::copy_options::recursive);
    std::vector<std::string> args{KONVERZE_GENDATA, (programFolder / "DATA").string(), "--scale", "1", "--seed", "1",
                                  "--agenda"};
    args.insert(args.end(), generatorArgs.begin(), generatorArgs.end());
    const CommandResult made = RunCommand(args);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return made.exitCode == 0;
}
