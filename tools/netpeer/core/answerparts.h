// The answer builders of each kind of sent file (answer.h tells the layouts). stem is the sent
// file's name part, from which the answers' names are made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/netpeer/core/answer.h"

namespace netpeer {

bool AnswerFixedBatch(std::string_view stem, std::string_view bytes, const AnswerOptions& options,
                      std::vector<Answer>& out, std::string& error);
bool AnswerX12Batch(std::string_view stem, std::string_view bytes, const AnswerOptions& options,
                    std::vector<Answer>& out, std::string& error);

}  // namespace netpeer
