#pragma once
// Cards for the tests of the readers and writers of other programs' files.

#include "formats/imported_card.h"

#include <string>

/// A card with only its texts.
inline ImportedCard card(std::string question, std::string answer, std::string category = "") {
    ImportedCard c;
    c.question = std::move(question);
    c.answer = std::move(answer);
    c.category = std::move(category);
    return c;
}
