// Runs actions one after the other.
#include "engine/actions/Sequence.h"

#include <new>

#include "engine/scene/Creation.h"

namespace eng {

// Runs its parts in order by turning t into seconds and comparing that with start times summed at
// init. _next and _nextStarted remember the open part between updates, and one long update may
// finish several parts. Start times are fixed at init while part durations are read again on each
// update, so a part's duration must not change once it is in here.
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return finishCreation(new (std::nothrow) Sequence(),
                          [&actions](Sequence* s) { return s->initWithActions(actions); });
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    return create(actions.data());
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        _actions.pushBack(action);
        // Parts of 1, 0 and 2 s start at 0, 1 and 1.
        _starts.push_back(total);
        total += action->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : _actions) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.data().rbegin(); it != _actions.data().rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _next = 0;
    _nextStarted = false;
}

void Sequence::stop() {
    // Parts before _next were stopped in update and later ones have not started, so one part at
    // most needs stopping.
    if (_next < _actions.size() && _nextStarted) _actions.at(_next)->stop();
    _nextStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = static_cast<double>(t) * getDuration();
    while (_next < _actions.size() && _target) {
        FiniteTimeAction* part = _actions.at(_next);
        const double start = _starts[_next];
        const double end = start + part->getDuration();
        if (t < 1 && now + TIME_EPSILON < start) return;
        if (!_nextStarted) {
            part->startWithTarget(_target);
            _nextStarted = true;
        }
        // With parts of 1 s and 2 s, t = 0.5 is second 1.5: the first part is finished, then the
        // second gets (1.5 − 1) / 2 = 0.25. A part of zero length that passed the start check
        // cannot enter here, so its length is not divided by.
        if (t < 1 && now + TIME_EPSILON < end) {
            part->update(static_cast<float>((now - start) / part->getDuration()));
            return;
        }
        part->update(1);
        if (!_target) return;  // the part stopped this sequence (and with it the part)
        part->stop();
        _nextStarted = false;
        ++_next;
    }
}

}  // namespace eng
