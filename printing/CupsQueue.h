// What the print system says about a queue and about the job just handed to it. Qt's CUPS engine
// submits the job when the document ends and ignores the answer, so the program asks libcups.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sparvik {

// Why the queue would refuse a job now ("it is not accepting jobs"), or nothing when it takes
// jobs. The name may carry an instance after a "/".
std::optional<std::string> queueRefusal(std::string_view queue);

// The print system's refusal of the last request made on this thread, or nothing when it
// succeeded. Right after the CUPS engine ended a document, that request was the job's.
std::optional<std::string> lastRequestRefusal();

}  // namespace sparvik
