// A question asked apart (see platform.h): on Windows nothing that answering sets up stays
// settled, so it is asked in this process.
#include "media/platform.h"

namespace bw {

QuestionApart::~QuestionApart() = default;

std::optional<bool> QuestionApart::poll(Question question, ClockNs) {
    return question();
}

bool QuestionApart::ask(Question question, ClockNs) {
    return question();
}

} // namespace bw
