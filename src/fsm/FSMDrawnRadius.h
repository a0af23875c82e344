// The state radius a machine's file was drawn with.
#pragma once

#include <QtGlobal>

#include <vector>

class RecordReader;

namespace FSMEntitys {

// A state's record holds no radius: a state is read with the option's, but
// its transitions' ends lie where binding put them, 2 units inside the
// circle it was drawn with, or outside every circle where the editor left
// them loose. The radius, of those the option can be set to and the
// option's own (option), at which the count records ahead of in bind as
// drawn: see DrawnRadius in FSMDrawnRadius.cpp for the rule. numbers
// receives, for each state in file order, the numbers the transitions'
// records show it can have had; an end that lies on several circles binds
// to the one its record alone can name.
struct NumberRange {
  qint64 Low = 1, High = 0;  // none
  bool Holds(qint64 number) const { return number >= Low && number <= High; }
};
int DrawnRadius(const RecordReader& in, int count, int option, std::vector<NumberRange>& numbers);

}  // namespace FSMEntitys
