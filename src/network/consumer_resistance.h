// A consumer as a link of the checking calculation: its resistance S of the loss S·G·|G| (G in t/h), from its design
// flow, its own resistance and the devices the last design calculation sized for it.
#pragma once

#include <stdexcept>
#include <string>

#include "model/scheme_table.h"

// A consumer (or a pipe) the network cannot be solved with; the message names it.
class NetworkRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `consumer` is a row of the consumer table. Orifice and nozzle diameters are first rounded to a multiple of
// `diameterStep` mm (0: as stored; a diameter is never rounded to nothing). A consumer with design flow 0 takes no
// flow: the result is 0. Throws NetworkRefusal for a negative resistance and for a resistance that comes out 0 or
// cannot be worked out.
long double ConsumerResistance(const ConsumerTable& consumers, int consumer, double diameterStep);

// `diameter` (mm) rounded to the nearest multiple of `step` (mm), at least one step; unchanged when the step or the
// diameter is 0.
double RoundedDiameter(double diameter, double step);

// The consumer as messages name it: "Потребитель <name> (узел <node>)".
std::string ConsumerCaption(const ConsumerTable& consumers, int consumer);
