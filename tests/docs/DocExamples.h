#pragma once
// What the examples of docs/screens.md take as given: the headers they name and the values an
// example uses without making them. The build compiles the examples against it
// (cmake/DocExamples.cmake), so that the guide keeps to the code.
#include "testkit/TestKit.h"

#include "formats/ExerciseTypes.h"
#include "formats/MatchMedia.h"
#include "formats/TextMatchFile.h"
#include "runtime/Controls.h"
#include "runtime/Form.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseState.h"
#include "shell/Launch.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "shell/Scores.h"
#include "shell/TextFit.h"

#include <vector>

namespace docexample {
inline int n = 0;
inline QString caption, folder, path;
inline std::vector<MatchMedia::Medium> media;
inline TextMatchExercise exercise;
} // namespace docexample
using namespace docexample;
