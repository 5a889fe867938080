#pragma once
// A fault in the definition file; the message names the file and the line.
#include <stdexcept>
#include <string>

namespace templates {

class DefinitionError : public std::runtime_error {
public:
    DefinitionError(const std::string& source, int line, const std::string& what)
        : std::runtime_error(source + ":" + std::to_string(line) + ": " + what) {}
};

} // namespace templates
