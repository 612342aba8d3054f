// The string builder: a fuzzed sequence of its operations, each checked
// against a plain std::string model of the text and of the buffer's growth,
// errors included. After every step, failed or not, the builder and the
// model must agree.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "core/base/runtime_error.h"
#include "core/text/string_builder.h"
#include "fuzz_check.h"

namespace melvo::fuzz {
namespace {

using Int32 = std::int32_t;
constexpr Int32 kInt32Min = std::numeric_limits<Int32>::min();
constexpr Int32 kInt32Max = std::numeric_limits<Int32>::max();
// Equal to 1073741824; the model refuses a chunk size at or above it with Overflow.
constexpr Int32 kSizeLimit = Int32{1} << 30;

// The order of the values matters: describe indexes kNames by it, and ConsumeEnum picks from 0 up
// to kMaxValue. A new operation needs both switches, kNames and kMaxValue extended.
enum class Op {
  ChunkSize,
  TheString,
  Append,
  AppendByVal,
  Insert,
  InsertByVal,
  Remove,
  Find,
  HeapMinimize,
  kMaxValue = HeapMinimize  // for FuzzedDataProvider::ConsumeEnum
};

// Fields an operation does not use stay 0 or empty; describe prints them all the same.
struct Step {
  Op op = Op::Append;
  std::string text;  // the piece, the new text or the text to find
  Int32 index = 0;   // Insert, Remove; Find's start; the new chunk size
  Int32 count = 0;   // Remove's length; Find's compare mode
};

// Steps other than Find leave found at 0 on both sides, so comparing both fields in the driver is
// exact.
struct Outcome {
  int error = 0;    // the error number, 0 when the step succeeds
  Int32 found = 0;  // Find's result
};

// Only A to Z are folded; bytes above 0x7F stay as they are. This is the whole of compare mode 1
// in the model.
std::string asciiLower(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

// The builder's rules on a std::string: the text, and a capacity that grows
// by whole chunks and shrinks only by HeapMinimize or an empty TheString.
class Model {
 public:
  // The by-value variants are modelled exactly like their plain forms; Append is an insert at the
  // current length.
  Outcome run(const Step& step) {
    switch (step.op) {
      case Op::ChunkSize:
        return setChunkSize(step.index);
      case Op::TheString:
        return setText(step.text);
      case Op::Append:
      case Op::AppendByVal:
        return insert(static_cast<Int32>(m_text.size()), step.text);
      case Op::Insert:
      case Op::InsertByVal:
        return insert(step.index, step.text);
      case Op::Remove:
        return remove(step.index, step.count);
      case Op::Find:
        return find(step.text, step.index, step.count);
      case Op::HeapMinimize:
        return heapMinimize();
    }
    return {};
  }

  const std::string& text() const { return m_text; }
  std::int64_t capacity() const { return m_capacity; }
  Int32 chunkSize() const { return m_chunk; }

 private:
  // For example 0 or -1 gives InvalidArgument, 1 << 30 gives Overflow, and 64 is taken. A refused
  // size leaves the chunk unchanged, and no size change touches the capacity.
  Outcome setChunkSize(Int32 size) {
    if (size < 1) return {err::InvalidArgument};
    if (size >= kSizeLimit) return {err::Overflow};
    m_chunk = size;
    return {};
  }

  // Only an empty text resets the capacity; otherwise the capacity is kept and can only grow. With
  // capacity 16 and chunk 8, a 20-byte text grows it to 24.
  Outcome setText(const std::string& text) {
    if (text.empty()) m_capacity = 0;
    growTo(text.size());
    m_text = text;
    return {};
  }

  // The index is checked before the empty-piece shortcut, so an out-of-range index fails even with
  // nothing to insert. An index equal to the length appends.
  Outcome insert(Int32 index, const std::string& piece) {
    if (index < 0 || static_cast<std::size_t>(index) > m_text.size()) return {err::SubscriptOutOfRange};
    if (piece.empty()) return {};
    growTo(m_text.size() + piece.size());
    m_text.insert(static_cast<std::size_t>(index), piece);
    return {};
  }

  Outcome remove(Int32 index, Int32 length) {
    // The sum is taken in 64 bits so that, for example, kInt32Max plus kInt32Max is refused rather
    // than wrapping round.
    if (index < 0 || length < 0 || std::int64_t{index} + length > static_cast<std::int64_t>(m_text.size())) {
      return {err::SubscriptOutOfRange};
    }
    m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(length));
    return {};
  }

  // 1-based; a start below 1 means 1; only hits wholly within the text.
  Outcome find(const std::string& needle, Int32 start, Int32 compare) const {
    // An unknown mode is refused before the start is looked at. With text "abcabc", needle "c" and
    // start 4, the search begins at offset 3, hits 5 and returns 6. An empty needle returns its
    // start, or 0 past the text.
    if (compare != 0 && compare != 1) return {err::InvalidArgument};
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from > m_text.size()) return {};
    const std::size_t hit =
        compare == 0 ? m_text.find(needle, from) : asciiLower(m_text).find(asciiLower(needle), from);
    return {0, hit == std::string::npos ? 0 : static_cast<Int32>(hit + 1)};
  }

  // Drops whole chunks while more than one chunk is unused: capacity 40, chunk 8 and 10 bytes used
  // go 40, 32, 24, 16 and stop, since 6 is not above 8.
  Outcome heapMinimize() {
    const auto used = static_cast<std::int64_t>(m_text.size());
    while (m_capacity - used > m_chunk) m_capacity -= m_chunk;
    return {};
  }

  // Capacity 0, chunk 8 and length 20 give 24.
  void growTo(std::size_t length) {
    while (m_capacity < static_cast<std::int64_t>(length)) m_capacity += m_chunk;
  }

  std::string m_text;
  std::int64_t m_capacity = 0;
  // Compared with the builder's own chunk size after the first step, so a different initial size
  // fails at step 1.
  Int32 m_chunk = 8192;
};

// Only RuntimeError is caught; its number becomes the error compared with the model's, and any
// other exception ends the run as a crash.
Outcome runOnBuilder(const Step& step, cStringBuilder& builder) {
  try {
    switch (step.op) {
      case Op::ChunkSize:
        builder.ChunkSize(step.index);
        break;
      case Op::TheString:
        builder.TheString(step.text);
        break;
      case Op::Append:
        builder.Append(step.text);
        break;
      case Op::AppendByVal:
        builder.AppendByVal(step.text);
        break;
      case Op::Insert:
        builder.Insert(step.index, step.text);
        break;
      case Op::InsertByVal:
        builder.InsertByVal(step.index, step.text);
        break;
      case Op::Remove:
        builder.Remove(step.index, step.count);
        break;
      case Op::Find:
        return {0, builder.Find(step.text, step.index, step.count)};
      case Op::HeapMinimize:
        builder.HeapMinimize();
        break;
    }
  } catch (const RuntimeError& failure) {
    return {failure.number()};
  }
  return {};
}

// Mostly near the text's ends, sometimes the extremes of the type.
Int32 fuzzedIndex(FuzzedDataProvider& input, std::size_t textLength) {
  // One time in ten each extreme of the type, otherwise from -2 to two past the length, which
  // covers both edges and the values just outside them.
  switch (input.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
      return kInt32Min;
    case 1:
      return kInt32Max;
    default:
      return input.ConsumeIntegralInRange<Int32>(-2, static_cast<Int32>(textLength) + 2);
  }
}

// Small sizes, so that texts stay short; the limits only to see them refused.
Int32 fuzzedChunkSize(FuzzedDataProvider& input) {
  // One time in ten a value below 1, one in ten a value at or above the limit, otherwise 1 to 64.
  switch (input.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
      return input.PickValueInArray({kInt32Min, Int32{-1}, Int32{0}});
    case 1:
      return input.PickValueInArray({kSizeLimit, kInt32Max});
    default:
      return input.ConsumeIntegralInRange<Int32>(1, 64);
  }
}

// Often a piece of the text in changed letter case, so that Find has hits.
std::string fuzzedNeedle(FuzzedDataProvider& input, const std::string& text) {
  // Half the time a random string of up to 8 bytes; otherwise a substring, which can be empty.
  if (text.empty() || input.ConsumeBool()) return input.ConsumeRandomLengthString(8);
  const auto start = input.ConsumeIntegralInRange<std::size_t>(0, text.size() - 1);
  const auto length = input.ConsumeIntegralInRange<std::size_t>(0, text.size() - start);
  std::string needle = text.substr(start, length);
  if (input.ConsumeBool()) {
    for (char& c : needle) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return needle;
}

Int32 fuzzedCompareMode(FuzzedDataProvider& input) {
  // Modes 0 and 1 each come 3 times in 8; the invalid 2 and -1 once each.
  const int choice = input.ConsumeIntegralInRange<int>(0, 7);
  if (choice < 3) return 0;
  if (choice < 6) return 1;
  return choice == 6 ? 2 : -1;
}

// Indices and needles are drawn against the model's text, which equals the builder's for as long
// as no check has failed.
Step nextStep(FuzzedDataProvider& input, const std::string& text) {
  Step step;
  step.op = input.ConsumeEnum<Op>();
  switch (step.op) {
    case Op::ChunkSize:
      step.index = fuzzedChunkSize(input);
      break;
    case Op::TheString:
    case Op::Append:
    case Op::AppendByVal:
      step.text = input.ConsumeRandomLengthString(40);
      break;
    case Op::Insert:
    case Op::InsertByVal:
      step.index = fuzzedIndex(input, text.size());
      step.text = input.ConsumeRandomLengthString(40);
      break;
    case Op::Remove:
      step.index = fuzzedIndex(input, text.size());
      step.count = fuzzedIndex(input, text.size());
      break;
    case Op::Find:
      step.text = fuzzedNeedle(input, text);
      step.index = fuzzedIndex(input, text.size());
      step.count = fuzzedCompareMode(input);
      break;
    case Op::HeapMinimize:
      break;
  }
  return step;
}

std::string describe(const Step& step, std::size_t number) {
  static const char* const kNames[] = {"ChunkSize",   "TheString", "Append", "AppendByVal", "Insert",
                                       "InsertByVal", "Remove",    "Find",   "HeapMinimize"};
  return "step " + std::to_string(number) + ": " + kNames[static_cast<int>(step.op)] + "(\"" + escaped(step.text) +
         "\", " + std::to_string(step.index) + ", " + std::to_string(step.count) + ")";
}

// The first property in which builder and model differ, or nullptr.
const char* difference(const cStringBuilder& builder, const Model& model) {
  // Only the first differing property is named, in the order text, Length, Capacity, ChunkSize.
  if (builder.ToString() != model.text()) return "text";
  if (builder.Length() != static_cast<std::int64_t>(model.text().size())) return "Length";
  if (builder.Capacity() != model.capacity()) return "Capacity";
  if (builder.ChunkSize() != model.chunkSize()) return "ChunkSize";
  return nullptr;
}

void expectSameState(const cStringBuilder& builder, const Model& model, const Step& step, std::size_t number) {
  const char* property = difference(builder, model);
  if (property == nullptr) return;
  fail(describe(step, number) + ": " + property + " differs: text \"" + escaped(builder.ToString()) + "\", Length " +
       std::to_string(builder.Length()) + ", Capacity " + std::to_string(builder.Capacity()) + ", ChunkSize " +
       std::to_string(builder.ChunkSize()) + "; expected \"" + escaped(model.text()) + "\", " +
       std::to_string(model.text().size()) + ", " + std::to_string(model.capacity()) + ", " +
       std::to_string(model.chunkSize()));
}

}  // namespace
}  // namespace melvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace melvo::fuzz;
  FuzzedDataProvider input(data, size);
  melvo::cStringBuilder builder;
  Model model;
  // Every step consumes at least the byte that picks its operation, so the loop ends once the
  // input runs out.
  for (std::size_t number = 1; input.remaining_bytes() > 0; ++number) {
    const Step step = nextStep(input, model.text());
    const Outcome actual = runOnBuilder(step, builder);
    const Outcome expected = model.run(step);
    if (actual.error != expected.error || actual.found != expected.found) {
      fail(describe(step, number) + ": error " + std::to_string(actual.error) + ", result " +
           std::to_string(actual.found) + "; expected error " + std::to_string(expected.error) + ", result " +
           std::to_string(expected.found) + " on the text \"" + escaped(model.text()) + "\"");
    }
    // The state is compared after failed steps too, so a refused operation must leave the builder
    // just as it leaves the model.
    expectSameState(builder, model, step, number);
  }
  return 0;
}
