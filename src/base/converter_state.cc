#include "base/converter_state.h"

namespace vxt {

int16_t convert_param(ConverterState& state, int i) {
  int16_t& entry = state.record.params[i];
  entry = scale_round(entry, state.options.scale);
  return entry;
}

int16_t converted_param(const ConverterState& state, int i) {
  return scale_round(state.record.params[i], state.options.scale);
}

}  // namespace vxt
