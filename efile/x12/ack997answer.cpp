/*
 * Follows a received interchange event by event and writes the matching 997 answer, with one
 * answer set for each group. Two flags enforce the nesting of interchange, group and set, and an
 * event out of order is refused with a message. State advances only after the segments of an event
 * are written.
 */
#include "efile/x12/ack997answer.h"

#include "efile/x12/ack997.h"
#include "kernel/kfile.h"
#include "kernel/kreport.h"

namespace {

// Every answer set carries the control number 0001.
constexpr int32_t kAnswerSetControl = 1;
// The AK9 counts have six digits.
constexpr int32_t kMaxSetsInGroup = 999999;

}  // namespace

int Ack997Answer::Refuse() {
    KReportError(MSG_ANSWER_REFUSED, {file_.GetName()});
    return 0;
}

int Ack997Answer::OnISA(const char* senderId, const char* receiverId) {
    if (inInterchange_)
        return Refuse();
    // The ids change places, because the receiver of the interchange is the sender of the answer.
    if (!Write997ISA(file_, receiverId, senderId))
        return 0;
    inInterchange_ = true;
    groups_ = 0;
    return 1;
}

int Ack997Answer::OnGS(const char* senderApp, const char* receiverApp, int32_t groupControl) {
    if (!inInterchange_ || inGroup_)
        return Refuse();
    if (!Write997GS(file_, receiverApp, senderApp))
        return 0;
    inGroup_ = true;
    // Kept until BeginSet writes it into AK1, at the first set or at the group's end.
    groupControl_ = groupControl;
    sets_ = 0;
    return 1;
}

int Ack997Answer::BeginSet() {
    return Write997ST(file_, &segments_, kAnswerSetControl) &&
           Write997AK1(file_, &segments_, groupControl_);
}

int Ack997Answer::OnST(int32_t setControl) {
    // The limit keeps the set count within the six digits of AK9.
    if (!inGroup_ || sets_ == kMaxSetsInGroup)
        return Refuse();
    if (sets_ == 0 && !BeginSet())
        return 0;
    if (!Write997AK2(file_, &segments_, setControl) || !Write997AK5(file_, &segments_))
        return 0;
    ++sets_;
    return 1;
}

int Ack997Answer::OnGE() {
    if (!inGroup_)
        return Refuse();
    // A group without sets is still answered: ST, AK1, AK9 with three zero counts, and SE with the
    // count 4.
    if (sets_ == 0 && !BeginSet())
        return 0;
    if (!Write997AK9(file_, &segments_, sets_, sets_, sets_) ||
        !Write997SE(file_, &segments_, kAnswerSetControl) || !Write997GE(file_, 1))
        return 0;
    inGroup_ = false;
    ++groups_;
    return 1;
}

int Ack997Answer::OnIEA() {
    if (!inInterchange_ || inGroup_)
        return Refuse();
    if (!Write997IEA(file_, groups_))
        return 0;
    inInterchange_ = false;
    return 1;
}
