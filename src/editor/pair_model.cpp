/*
 * Builds new editor pairs with the placeholder texts and sets a pair's type, along with the
 * correct-answer button that type starts with: All, Checked or Unset.
 */
#include "editor/pair_model.h"

EditorPair newEditorPair(QuestionType type) {
    EditorPair pair;
    pair.question = kNewQuestionText;
    pair.answer = kNewAnswerText;
    selectType(pair, type);
    return pair;
}

void selectType(EditorPair& pair, QuestionType type) {
    pair.type = type;
    if (isTwoWay(type))
        pair.correct = CorrectAnswer::All;
    else if (usesChoices(type))
        pair.correct = CorrectAnswer::Checked;
    else
        pair.correct = CorrectAnswer::Unset;
}
