#include "base/converter_state.h"

#include "base/failure.h"

namespace vxt {
namespace {

// Names the parameter, the scale and where the scale came from. Kept out of line, so that the
// scaling itself stays small enough to be inlined (about 6 % of a run of L records).
[[gnu::cold, gnu::noinline]] void explain_overflow(Failure& failure, const ConverterState& state,
                                                   int i) {
  int16_t v = state.record.params[i];
  float scale = state.options.scale;
  failure.because("parameter " + std::to_string(i) + " is " + int_text(v) + "; at the scale " +
                  scale_percentage_text(scale) + " % " +
                  (state.options.interactive ? "set in the dialogue" : "from the command line") +
                  " it becomes " + real_text(scaled_real(v, scale)) + ", outside -32768 to 32767");
}

}  // namespace

// Parameter i scaled; an "Overflow" says which parameter and scale gave it.
int16_t detail::scaled_param(const ConverterState& state, int i) {
  try {
    return scale_round(state.record.params[i], state.options.scale);
  } catch (Failure& failure) {
    explain_overflow(failure, state, i);
    throw;
  }
}

}  // namespace vxt
