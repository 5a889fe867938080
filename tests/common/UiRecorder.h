#pragma once
// The platform's UI hooks replaced by recorders, and a Czech regional profile
// (d.M.yyyy, H:mm:ss), for as long as the object lives.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ui.h"

class UiRecorder {
public:
    UiRecorder();
    ~UiRecorder();
    UiRecorder(const UiRecorder&) = delete;
    UiRecorder& operator=(const UiRecorder&) = delete;

    std::vector<std::string> messages;  // message and warning boxes
    std::vector<std::string> errors;    // error boxes
    std::vector<std::string> started;   // command lines of started programs
    int beeps = 0;
    struct Query {
        std::string title, prompt, start;
    };
    std::vector<Query> queries;
    // What the input dialog answers: nothing means the user cancels.
    std::optional<std::string> inputReply;
    // Questions asked, and the answer to them (true: yes).
    std::vector<std::string> questions;
    bool confirmReply = false;
    // Called while a question is open, as a window's events go on meanwhile; a
    // question closed then (closeQuestion) answers no.
    std::function<void()> whileAsked;
    int questionsClosed = 0;
    // The answer to a question with three buttons; its texts go to `questions` too.
    platform::Answer threeWayReply = platform::Answer::No;
    // Called whenever the window handles its input while work goes on.
    std::function<void()> onWait;
};

// Windows-1250 of a UTF-8 text.
std::string Cp(const char* utf8);
