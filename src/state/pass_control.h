#pragma once
// The flags that steer run-throughs (passes over the pairs). They live in
// memory only and are set by the options dialog, the selection and the
// opening of a deck; the next selection reads them.

struct PassControl {
    bool endOfPassFlag = false;        // the next selection treats the pass as complete
    bool deckStarting = false;         // the first selection of a freshly opened deck
    bool onePassSwitchedOn = false;    // OnePass was turned on: restart without asking
    bool numericalSwitchedOn = false;  // Numerical was turned on: restart
    bool randomSwitchedOn = false;     // Numerical was turned off: restart
    bool reverseChanged = false;       // Reverse changed: restart
    bool rangeKindChanged = false;     // the range kind changed: restart
    bool modeChanged = false;          // the study mode changed: restart

    /// Clears the flags the options dialog and the selection set.
    void clearOptionChanges() {
        onePassSwitchedOn = numericalSwitchedOn = randomSwitchedOn = false;
        reverseChanged = rangeKindChanged = modeChanged = false;
    }
};
