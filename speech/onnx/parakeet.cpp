/*
 * Transcribes audio with three ONNX models run in sequence: the preprocessor turns samples into
 * features, the encoder turns features into frames, and the decoder is stepped over the frames of
 * each item to pick tokens. Loading fills a model object with the sessions, the vocabulary and the
 * blank id, which the decoding loop relies on. Silence is put before the audio on the way in, and
 * its duration is taken off the segment times on the way out. Failures travel back as error
 * values, and a failure in one item ends the whole call.
 */
#include "speech/onnx/parakeet.hpp"

#include <algorithm>

#include "core/log.hpp"
#include "speech/decode/tokens.hpp"
#include "speech/error.hpp"
#include "speech/text/unicode.hpp"

namespace sayvel::onnx {
namespace {

constexpr std::string_view kTarget = "sayvel::onnx::parakeet";
// A declared state larger than this many values is treated as a malformed model.
constexpr int64_t kMaxStateValues = int64_t{1} << 24;

vantor::Error missing_output(std::string_view name) {
  return inference_error("Missing output: " + std::string(name));
}

// Runs a session with the given inputs and fetches the named outputs, each of which the model
// must declare.
vantor::Result<std::vector<Value>> run(const ModelSession& m,
                                       const std::vector<const char*>& in_names,
                                       const std::vector<const OrtValue*>& in_values,
                                       const std::vector<const char*>& out_names) {
  for (const char* name : out_names) {
    if (!m.output(name)) return missing_output(name);
  }
  // Null entries ask the runtime to allocate the outputs itself; the caller then has to release
  // them.
  std::vector<OrtValue*> outs(out_names.size(), nullptr);
  if (OrtStatus* st =
          api().Run(m.session.get(), nullptr, in_names.data(), in_values.data(), in_values.size(),
                    out_names.data(), out_names.size(), outs.data())) {
    // A failed run may have filled some of the outputs, which no Value owns yet.
    for (OrtValue* v : outs) {
      if (v) api().ReleaseValue(v);
    }
    return take_status(st);
  }
  std::vector<Value> owned;
  owned.reserve(outs.size());
  for (OrtValue* v : outs) owned.emplace_back(v);
  for (size_t i = 0; i < owned.size(); ++i) {
    if (!owned[i]) return missing_output(out_names[i]);
  }
  return owned;
}

struct StateShape {
  int64_t d0 = 0;
  int64_t d2 = 0;
};

vantor::Result<StateShape> declared_state(const ModelSession& dec, const std::string& name) {
  const ValueInfo* in = dec.input(name);
  if (!in) return inference_error("Missing input: " + name);
  if (!in->is_tensor()) return inference_error("Failed to get tensor shape for " + name);
  // A dimension left open in the model is reported as a non-positive number and refused. The limit
  // is tested by division so that the product cannot overflow: with a third dimension of 640, the
  // first may be at most 26214.
  if (in->shape.size() < 3 || in->shape[0] <= 0 || in->shape[2] <= 0 ||
      in->shape[0] > kMaxStateValues / in->shape[2]) {
    return inference_error(name + " does not declare fixed first and third dimensions");
  }
  return StateShape{in->shape[0], in->shape[2]};
}

// Highest logit; equal values and comparisons with NaN go to the later index.
size_t argmax(const float* v, size_t n) {
  size_t best = 0;
  for (size_t i = 1; i < n; ++i) {
    // The negated comparison is what makes ties move on: {1, 3, 3} gives index 2, where a plain
    // "greater than" would give 1.
    if (!(v[i] < v[best])) best = i;
  }
  return best;
}

// Greedy decoding of one item: the best token is taken at each step and never revised. The frames
// hold dim values each, and length must not exceed the frames present.
vantor::Result<ItemTranscript> decode_item(ParakeetModel& model, const float* frames,
                                           int64_t length, int64_t dim, DecodeStats* stats) {
  auto s1 = declared_state(model.decoder_joint, "input_states_1");
  if (!s1) return s1.error();
  auto s2 = declared_state(model.decoder_joint, "input_states_2");
  if (!s2) return s2.error();

  // The zero states live here; later states are the decoder's own output values.
  std::vector<float> zeros1(static_cast<size_t>(s1->d0 * s1->d2), 0.0f);
  std::vector<float> zeros2(static_cast<size_t>(s2->d0 * s2->d2), 0.0f);
  // The middle dimension is the batch, always 1 here because items are decoded one by one. The
  // tensor lies over the vector's memory, so the vector must live as long as the state is in use.
  auto st1 = tensor_over(zeros1.data(), zeros1.size() * sizeof(float), {s1->d0, 1, s1->d2},
                         ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT);
  if (!st1) return st1.error();
  auto st2 = tensor_over(zeros2.data(), zeros2.size() * sizeof(float), {s2->d0, 1, s2->d2},
                         ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT);
  if (!st2) return st2.error();
  Value state1 = std::move(*st1);
  Value state2 = std::move(*st2);

  // The order must match the values passed to run below, and the output order fixes the indexes 0,
  // 1 and 2 used on the results.
  static const std::vector<const char*> kIn = {"encoder_outputs", "targets", "target_length",
                                               "input_states_1", "input_states_2"};
  static const std::vector<const char*> kOut = {"outputs", "output_states_1", "output_states_2"};

  std::vector<int32_t> tokens;
  std::vector<int64_t> token_frames;
  int32_t target = model.blank_idx;
  int32_t target_length = 1;
  auto targets_v = tensor_over(&target, sizeof target, {1, 1}, ONNX_TENSOR_ELEMENT_DATA_TYPE_INT32);
  if (!targets_v) return targets_v.error();
  auto length_v =
      tensor_over(&target_length, sizeof target_length, {1}, ONNX_TENSOR_ELEMENT_DATA_TYPE_INT32);
  if (!length_v) return length_v.error();

  int64_t t = 0;
  int symbols = 0;
  // A frame is decoded again after each token, with the new states, until it gives a blank or
  // reaches the symbol limit. Each pass either moves t on or adds a symbol, so the loop ends.
  while (t < length) {
    // Frame t is contiguous in the [T, D] layout, which is also the memory of [1, D, 1].
    float* frame = const_cast<float*>(frames + t * dim);
    auto enc_v = tensor_over(frame, static_cast<size_t>(dim) * sizeof(float), {1, dim, 1},
                             ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT);
    if (!enc_v) return enc_v.error();
    // The targets tensor lies over this variable, so the assignment alone feeds the last token to
    // the next run. Before the first token the blank is fed.
    target = tokens.empty() ? model.blank_idx : tokens.back();

    auto outs =
        run(model.decoder_joint, kIn,
            {enc_v->get(), targets_v->get(), length_v->get(), state1.get(), state2.get()}, kOut);
    if (!outs) return outs.error();
    if (stats) ++stats->decoder_steps;

    auto logits = view_tensor((*outs)[0].get(), ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, "outputs");
    if (!logits) return logits.error();
    for (int i = 1; i <= 2; ++i) {
      auto sv = view_tensor((*outs)[i].get(), ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, kOut[i]);
      if (!sv) return sv.error();
      if (sv->shape.size() != 3) {
        return inference_error("ShapeError/IncompatibleShape: incompatible shapes");
      }
    }
    if (logits->shape.empty() || logits->shape[0] <= 0) {
      return inference_error("Logits have no entry for the batch item");
    }
    const size_t per_item = logits->count / static_cast<size_t>(logits->shape[0]);
    // Scores beyond the vocabulary take no part, so the chosen index always names a vocabulary
    // entry.
    const size_t n_tokens = std::min(per_item, model.vocab_size);
    const float* values = static_cast<const float*>(logits->data);

    const size_t k = n_tokens ? argmax(values, n_tokens) : 0;
    // Having no scores at all counts as a blank, which moves on to the next frame.
    if (n_tokens == 0 || k == static_cast<size_t>(model.blank_idx)) {
      ++t;
      symbols = 0;
      continue;  // blank: keep the states, drop the new ones
    }
    // The states advance only together with a token. Moving them out of the results keeps them
    // alive after the other outputs are released at the end of this pass.
    state1 = std::move((*outs)[1]);
    state2 = std::move((*outs)[2]);
    tokens.push_back(static_cast<int32_t>(k));
    // Records the frame that gave the token; several tokens may share one frame and so one
    // timestamp.
    token_frames.push_back(t);
    // Without this limit, a model that never answers with a blank would hold the loop on one
    // frame.
    if (++symbols == kMaxSymbolsPerFrame) {
      ++t;
      symbols = 0;
    }
  }

  ItemTranscript item;
  std::string joined;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const auto id = static_cast<size_t>(tokens[i]);
    std::string text = id < model.vocab.size() ? model.vocab[id] : std::string();
    joined += text;
    item.tokens.push_back(std::move(text));
    item.timestamps.push_back(static_cast<float>(token_frames[i]) * kFrameSeconds);
  }
  // Cleaned only after joining, since a space at the start of one token is judged by the
  // characters around it. The single token texts keep their spaces.
  item.text = clean_spaces(joined);
  return item;
}

}  // namespace

vantor::Result<ParakeetModel> load_parakeet_model(const std::filesystem::path& folder) {
  const auto encoder_path = resolve_model_file(folder, "encoder-model");
  const auto decoder_path = resolve_model_file(folder, "decoder_joint-model");
  const auto pre_path = folder / "nemo128.onnx";

  ParakeetModel m;
  auto enc = create_onnx_session(encoder_path);
  if (!enc) return enc.error();
  m.encoder = std::move(*enc);
  auto dec = create_onnx_session(decoder_path);
  if (!dec) return dec.error();
  m.decoder_joint = std::move(*dec);
  auto pre = create_onnx_session(pre_path);
  if (!pre) return pre.error();
  m.preprocessor = std::move(*pre);

  auto vocab = decode::load_vocabulary(folder / "vocab.txt");
  if (!vocab) return vocab.error();
  // Without a blank id the decoder would have neither a first target nor a sign to leave a frame.
  if (!vocab->blank) return io_error("Missing <blk> token in vocabulary");
  m.vocab = std::move(vocab->tokens);
  m.vocab_size = m.vocab.size();
  // The cast loses nothing, because the vocabulary parser refuses ids above 1048576.
  m.blank_idx = static_cast<int32_t>(*vocab->blank);
  vantor::log::info(kTarget, "Loaded vocabulary with " + std::to_string(m.vocab_size) +
                                 " tokens, blank_idx=" + std::to_string(m.blank_idx));
  return m;
}

vantor::Result<std::vector<ItemTranscript>> run_parakeet_pipeline(ParakeetModel& model,
                                                                  std::span<const float> waveforms,
                                                                  size_t batch,
                                                                  std::span<const int64_t> lengths,
                                                                  DecodeStats* stats) {
  // The waveforms lie one after another with equal length, so their total must divide evenly;
  // batch is tested for 0 first because the remainder needs a divisor.
  if (batch == 0 || waveforms.size() % batch != 0 || lengths.size() != batch) {
    return inference_error("waveforms and lengths disagree on the batch");
  }
  const auto samples = static_cast<int64_t>(waveforms.size() / batch);
  // The cast only satisfies the parameter type. The tensor is used as an input, and the caller's
  // samples must stay in place until the run is over.
  auto wave_v =
      tensor_over(const_cast<float*>(waveforms.data()), waveforms.size_bytes(),
                  {static_cast<int64_t>(batch), samples}, ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT);
  if (!wave_v) return wave_v.error();
  auto lens_v = tensor_over(const_cast<int64_t*>(lengths.data()), lengths.size_bytes(),
                            {static_cast<int64_t>(batch)}, ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64);
  if (!lens_v) return lens_v.error();

  auto pre = run(model.preprocessor, {"waveforms", "waveforms_lens"},
                 {wave_v->get(), lens_v->get()}, {"features", "features_lens"});
  if (!pre) return pre.error();
  auto features = view_tensor((*pre)[0].get(), ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, "features");
  if (!features) return features.error();
  auto features_lens =
      view_tensor((*pre)[1].get(), ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64, "features_lens");
  if (!features_lens) return features_lens.error();

  // The preprocessor's values go in directly, without a copy, so its results must outlive this
  // run. The views taken above serve to check their type.
  auto enc = run(model.encoder, {"audio_signal", "length"}, {(*pre)[0].get(), (*pre)[1].get()},
                 {"outputs", "encoded_lengths"});
  if (!enc) return enc.error();
  auto out = view_tensor((*enc)[0].get(), ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, "outputs");
  if (!out) return out.error();
  auto enc_lens =
      view_tensor((*enc)[1].get(), ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64, "encoded_lengths");
  if (!enc_lens) return enc_lens.error();
  if (out->shape.size() != 3) {
    return inference_error("Encoder outputs have " + std::to_string(out->shape.size()) +
                           " dimensions, expected 3");
  }
  const int64_t B = out->shape[0], D = out->shape[1], T = out->shape[2];

  // [B, D, T] -> [B, T, D]: each frame's values side by side.
  const float* src = static_cast<const float*>(out->data);
  std::vector<float> frames(out->count);
  for (int64_t b = 0; b < B; ++b) {
    for (int64_t d = 0; d < D; ++d) {
      for (int64_t t = 0; t < T; ++t) {
        // With D = 2 and T = 3, the value for d = 1, t = 0 moves from index 3 to index 1, next to
        // the d = 0 value of the same frame.
        frames[static_cast<size_t>((b * T + t) * D + d)] = src[(b * D + d) * T + t];
      }
    }
  }
  if (stats) stats->frames += static_cast<size_t>(T);

  const int64_t* lens = static_cast<const int64_t*>(enc_lens->data);
  // Bounded by both outputs, so no length is read past the end of its tensor.
  const auto items = std::min<int64_t>(B, static_cast<int64_t>(enc_lens->count));
  std::vector<ItemTranscript> result;
  for (int64_t b = 0; b < items; ++b) {
    const int64_t L = lens[b];
    // The decoder trusts this length when it steps through the frames; beyond T it would read the
    // next item's data or leave the buffer. A length of 0 passes and gives an empty transcript.
    if (L < 0 || L > T) {
      return inference_error("Encoded length " + std::to_string(L) + " outside 0.." +
                             std::to_string(T));
    }
    // Each item starts at its own block of T * D values, whatever its real length.
    auto item = decode_item(model, frames.data() + b * T * D, L, D, stats);
    if (!item) return item.error();
    result.push_back(std::move(*item));
  }
  return result;
}

vantor::Result<TranscriptionResult> transcribe_samples(ParakeetModel& model,
                                                       std::span<const float> samples,
                                                       DecodeStats* stats) {
  // Filled with zeros, so only the part after the silence needs copying. Empty input still sends
  // the silence through the models.
  std::vector<float> padded(kLeadingSilence + samples.size(), 0.0f);
  std::copy(samples.begin(), samples.end(), padded.begin() + kLeadingSilence);
  const int64_t n = static_cast<int64_t>(padded.size());
  auto items = run_parakeet_pipeline(model, padded, 1, std::span<const int64_t>(&n, 1), stats);
  if (!items) return items.error();
  if (items->empty()) return inference_error("No transcription result returned");
  auto& first = items->front();
  TranscriptionResult r;
  r.text = std::move(first.text);
  r.segments = make_segments(first.timestamps, first.tokens);
  return r;
}

std::vector<TranscriptionSegment> make_segments(const std::vector<float>& timestamps,
                                                const std::vector<std::string>& tokens) {
  const size_t n = std::min(timestamps.size(), tokens.size());
  std::vector<TranscriptionSegment> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const float start = timestamps[i];
    // A token lasts until the next one starts, so two tokens from the same frame give the first a
    // length of zero. The last has no successor and gets a fixed length.
    const float end = i + 1 < timestamps.size() ? timestamps[i + 1] : start + kLastTokenSeconds;
    // Takes off the silence added before the audio; a token placed inside that silence is moved to
    // 0 instead of getting a negative time.
    out.push_back({tokens[i], std::max(start - kLeadingSilenceSeconds, 0.0f),
                   std::max(end - kLeadingSilenceSeconds, 0.0f)});
  }
  return out;
}

std::string clean_spaces(std::string_view in) {
  std::vector<char32_t> cps;
  // Text that cannot be decoded is returned unchanged.
  if (!text::decode_utf8(in, cps)) return std::string(in);
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    if (!text::is_white_space(c)) {
      text::append_utf8(out, c);
      continue;
    }
    if (i == 0) continue;
    // A space survives only before a word character, so " Hello , world" becomes "Hello, world".
    // In a run of spaces the earlier ones are followed by a space and dropped, and one at the end
    // has nothing after it.
    if (i + 1 < cps.size() && text::is_word_char(cps[i + 1])) out.push_back(' ');
  }
  return out;
}

}  // namespace sayvel::onnx
