/*
 * Reads single lines of the agenda list and builds paths beside the program; appDir is joined as
 * it stands, so it must already end in a backslash.
 */
#include "convert/Agendas.h"

#include "convert/ConvertTexts.h"
#include "platform/Path.h"
#include "support/Text.h"
#include "support/Trim.h"

namespace convert {

std::string AgendaListPath(const std::string& appDir) { return appDir + "zavody.ini"; }

std::optional<std::string> AgendaFolder(const std::string& appDir, const std::string& agendaLine) {
    const std::string folder = support::GetTabItem(agendaLine, 3);
    if (folder.empty()) return std::nullopt;
    // Both marks are looked for anywhere in the text: Z:\data and \\server\data are used as
    // written, while DATA1 is put after appDir.
    const bool absolute = folder.find(':') != std::string::npos || folder.find("\\\\") != std::string::npos;
    return support::AddBackslash(absolute ? folder : appDir + folder);
}

std::string AgendaTitle(const std::string& agendaLine) {
    const std::string number = support::Trim(support::GetTabItem(agendaLine, 1));
    const std::string name = support::Trim(support::GetTabItem(agendaLine, 2));
    // The blank is put in only between two non-empty items.
    return number.empty() || name.empty() ? number + name : number + " " + name;
}

std::optional<std::string> ProgramFolderProblem(const std::string& appDir) {
    if (platform::ProgramFilePathHeld()) return std::nullopt;
    return Texts().programFolder + platform::ShownPath(appDir) + Texts().programFolderNotHeld;
}

} // namespace convert
