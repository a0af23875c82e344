// The state radius a machine's file was drawn with.
#pragma once

class RecordReader;

namespace FSMEntitys {

// A state's record holds no radius: a state is read with the option's, but
// its transitions' ends lie where binding put them, 2 units inside the
// circle it was drawn with, or outside every circle where the editor left
// them loose. The radius, of those the option can be set to and the
// option's own (option), at which the count records ahead of in bind as
// drawn: see DrawnRadius in FSMDrawnRadius.cpp for the rule.
int DrawnRadius(const RecordReader& in, int count, int option);

}  // namespace FSMEntitys
