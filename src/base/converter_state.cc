#include "base/converter_state.h"

#include "base/failure.h"

namespace vxt {
namespace {

// Parameter i scaled; an "Overflow" names the parameter, the scale and where the scale came from.
int16_t scaled_param(const ConverterState& state, int i) {
  int16_t v = state.record.params[i];
  float scale = state.options.scale;
  try {
    return scale_round(v, scale);
  } catch (Failure& failure) {
    failure.because("parameter " + std::to_string(i) + " is " + int_text(v) + "; at the scale " +
                    scale_percentage_text(scale) + " % " +
                    (state.options.interactive ? "set in the dialogue" : "from the command line") +
                    " it becomes " + real_text(scaled_real(v, scale)) +
                    ", outside -32768 to 32767");
    throw;
  }
}

}  // namespace

int16_t convert_param(ConverterState& state, int i) {
  int16_t& entry = state.record.params[i];
  entry = scaled_param(state, i);
  return entry;
}

int16_t converted_param(const ConverterState& state, int i) { return scaled_param(state, i); }

}  // namespace vxt
