/*
 * Holds the one set of dialog answers for the whole process, created on first use.
 */
#include "DialogAnswers.h"

DialogAnswers& Answers() {
  static DialogAnswers answers;
  return answers;
}
