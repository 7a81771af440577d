/*
 * Wraps ONNX Runtime's C API so that a model file becomes a session with known inputs and outputs,
 * and raw buffers become tensors and back. A path chosen by resolve_model_file goes to
 * create_onnx_session, which opens it in the shared environment and records what the model takes
 * and gives. Around a run, tensor_over wraps input buffers and view_tensor checks and exposes
 * results. Failed calls mostly end in take_status, which turns the status into an error; the few
 * optional ones just release it. The API table, the environment and the CPU memory description are
 * made on first use and kept for the life of the process.
 */
#include "speech/onnx/session.hpp"

#include <sys/stat.h>

#include <mutex>

#include "core/log.hpp"
#include "speech/error.hpp"

namespace sayvel::onnx {
namespace {

constexpr std::string_view kTarget = "sayvel::onnx::session";

// Handed to the environment as its log callback. Severities below warning come out as Info, and
// fatal shares Error with error. The category and message are checked for null because building a
// std::string from a null pointer is undefined.
void ort_log(void*, OrtLoggingLevel severity, const char* category, const char*, const char*,
             const char* message) {
  using vantor::log::Level;
  Level level = Level::Info;
  if (severity >= ORT_LOGGING_LEVEL_ERROR) {
    level = Level::Error;
  } else if (severity == ORT_LOGGING_LEVEL_WARNING) {
    level = Level::Warn;
  }
  vantor::log::write(level, "sayvel::onnx::ort",
                     std::string(category ? category : "") + ": " + (message ? message : ""));
}

// The environment lives until the process ends; every session shares it.
vantor::Result<OrtEnv*> environment() {
  static std::mutex mu;
  static OrtEnv* env = nullptr;
  // The lock covers both the test and the creation, so two threads opening their first sessions
  // cannot make two environments. A failed creation leaves env null, and the next call tries
  // again.
  std::lock_guard lock(mu);
  if (!env) {
    OrtEnv* created = nullptr;
    if (OrtStatus* st = api().CreateEnvWithCustomLogger(ort_log, nullptr, ORT_LOGGING_LEVEL_WARNING,
                                                        "sayvel", &created)) {
      return take_status(st);
    }
    env = created;
  }
  return env;
}

// The runtime allocates these objects, so they must go back through its own release functions, not
// delete.
struct OptionsDeleter {
  void operator()(OrtSessionOptions* o) const { api().ReleaseSessionOptions(o); }
};
struct TypeInfoDeleter {
  void operator()(OrtTypeInfo* t) const { api().ReleaseTypeInfo(t); }
};

bool file_exists(const std::filesystem::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Takes ownership of raw at once, so every early return below releases it. A value that is not a
// tensor comes back with just its name and type; the element type stays undefined and the shape
// empty.
vantor::Result<ValueInfo> read_value_info(OrtTypeInfo* raw, std::string name) {
  std::unique_ptr<OrtTypeInfo, TypeInfoDeleter> info(raw);
  ValueInfo v;
  v.name = std::move(name);
  if (OrtStatus* st = api().GetOnnxTypeFromTypeInfo(info.get(), &v.type)) return take_status(st);
  if (v.type != ONNX_TYPE_TENSOR) return v;
  // This pointer is borrowed from info: it is not released on its own and must not be used after
  // info is gone.
  const OrtTensorTypeAndShapeInfo* t = nullptr;
  if (OrtStatus* st = api().CastTypeInfoToTensorInfo(info.get(), &t)) return take_status(st);
  if (!t) return v;
  if (OrtStatus* st = api().GetTensorElementType(t, &v.element)) return take_status(st);
  size_t rank = 0;
  if (OrtStatus* st = api().GetDimensionsCount(t, &rank)) return take_status(st);
  v.shape.assign(rank, 0);
  if (OrtStatus* st = api().GetDimensions(t, v.shape.data(), rank)) return take_status(st);
  std::vector<const char*> symbols(rank, nullptr);
  if (OrtStatus* st = api().GetSymbolicDimensions(t, symbols.data(), rank)) {
    return take_status(st);
  }
  // The symbol strings belong to the type info and are copied before it is released. Unnamed
  // dimensions become empty strings so that symbols[i] still matches shape[i].
  for (const char* s : symbols) v.symbols.emplace_back(s ? s : "");
  return v;
}

using NameFn = OrtStatus*(ORT_API_CALL*)(const OrtSession*, size_t, OrtAllocator*, char**);
using TypeFn = OrtStatus*(ORT_API_CALL*)(const OrtSession*, size_t, OrtTypeInfo**);

// Inputs and outputs share this loop; the two function pointers decide which side of the session
// is read. The order follows the model's own indices.
vantor::Result<std::vector<ValueInfo>> read_values(const OrtSession* s, size_t count,
                                                   NameFn name_fn, TypeFn type_fn) {
  OrtAllocator* alloc = nullptr;
  if (OrtStatus* st = api().GetAllocatorWithDefaultOptions(&alloc)) return take_status(st);
  std::vector<ValueInfo> out;
  for (size_t i = 0; i < count; ++i) {
    char* raw_name = nullptr;
    if (OrtStatus* st = name_fn(s, i, alloc, &raw_name)) return take_status(st);
    // The name was allocated by the runtime's allocator, so it is copied and freed right away,
    // before the next call that can return early.
    std::string name(raw_name);
    (void)alloc->Free(alloc, raw_name);
    OrtTypeInfo* info = nullptr;
    if (OrtStatus* st = type_fn(s, i, &info)) return take_status(st);
    auto v = read_value_info(info, std::move(name));
    if (!v) return v.error();
    out.push_back(std::move(*v));
  }
  return out;
}

}  // namespace

const OrtApi& api() {
  static const OrtApi* a = OrtGetApiBase()->GetApi(ORT_API_VERSION);
  return *a;
}

vantor::Error take_status(OrtStatus* status) {
  // The message lives inside the status, so it must be copied before the release. The status must
  // not be null; callers come here only after a call has returned one.
  std::string msg = api().GetErrorMessage(status);
  api().ReleaseStatus(status);
  return inference_error(msg);
}

const char* element_name(ONNXTensorElementDataType t) {
  switch (t) {
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT:
      return "f32";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT16:
      return "f16";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_DOUBLE:
      return "f64";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT8:
      return "i8";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT16:
      return "i16";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT32:
      return "i32";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64:
      return "i64";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_UINT8:
      return "u8";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_UINT16:
      return "u16";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_UINT32:
      return "u32";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_UINT64:
      return "u64";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_BOOL:
      return "bool";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_STRING:
      return "string";
    default:
      return "other";
  }
}

// Dynamic dimensions show their symbol, or "?" without one. A float tensor with shape {-1, 80} and
// symbols {"batch", ""} gives "tensor<f32>[batch, 80]"; a scalar gives "tensor<f32>[]".
std::string ValueInfo::describe() const {
  switch (type) {
    case ONNX_TYPE_TENSOR: {
      std::string s = std::string("tensor<") + element_name(element) + ">[";
      for (size_t i = 0; i < shape.size(); ++i) {
        if (i) s += ", ";
        if (shape[i] >= 0) {
          s += std::to_string(shape[i]);
        } else if (i < symbols.size() && !symbols[i].empty()) {
          s += symbols[i];
        } else {
          s += "?";
        }
      }
      return s + "]";
    }
    case ONNX_TYPE_SEQUENCE:
      return "sequence";
    case ONNX_TYPE_MAP:
      return "map";
    case ONNX_TYPE_OPTIONAL:
      return "optional";
    case ONNX_TYPE_SPARSETENSOR:
      return "sparse tensor";
    default:
      return "unknown";
  }
}

void SessionDeleter::operator()(OrtSession* s) const {
  api().ReleaseSession(s);
}
void ValueDeleter::operator()(OrtValue* v) const {
  api().ReleaseValue(v);
}

// The result points into inputs, so it is valid only while that vector is unchanged. An unknown
// name gives null.
const ValueInfo* ModelSession::input(std::string_view name) const {
  for (const auto& v : inputs) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

const ValueInfo* ModelSession::output(std::string_view name) const {
  for (const auto& v : outputs) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

std::filesystem::path resolve_model_file(const std::filesystem::path& folder,
                                         std::string_view stem) {
  const std::string s(stem);
  // The suffix is appended to the whole stem instead of replacing an extension, so a stem with a
  // dot keeps all its parts: "a.b" becomes "a.b.fp16.onnx".
  auto candidate = folder / (s + ".fp16.onnx");
  if (file_exists(candidate)) {
    vantor::log::info(kTarget, "Loading fp16 model: " + candidate.string());
    return candidate;
  }
  vantor::log::warn(kTarget, "fp16 model not found at " + candidate.string() +
                                 ", falling back to " + s + ".onnx");
  return folder / (s + ".onnx");
}

vantor::Result<ModelSession> create_onnx_session(const std::filesystem::path& path) {
  auto env = environment();
  if (!env) return env.error();

  OrtSessionOptions* raw_opts = nullptr;
  if (OrtStatus* st = api().CreateSessionOptions(&raw_opts)) return take_status(st);
  std::unique_ptr<OrtSessionOptions, OptionsDeleter> opts(raw_opts);
  if (OrtStatus* st = api().SessionOptionsSetEpSelectionPolicy(
          opts.get(), OrtExecutionProviderDevicePolicy_MAX_EFFICIENCY)) {
    api().ReleaseStatus(st);  // not every build offers device selection; the CPU serves
  }
  // The optimization level and execution mode are required, and a refusal ends the creation.
  // Device selection above and the arena setting below are preferences: their failure only has its
  // status released.
  if (OrtStatus* st = api().SetSessionGraphOptimizationLevel(opts.get(), ORT_ENABLE_LAYOUT)) {
    return take_status(st);
  }
  if (OrtStatus* st = api().SetSessionExecutionMode(opts.get(), ORT_PARALLEL)) {
    return take_status(st);
  }
  // Without the arena, CPU memory is not held in a pool between runs.
  if (OrtStatus* st = api().DisableCpuMemArena(opts.get())) api().ReleaseStatus(st);

  // resolve_model_file does not check its fallback path, so a missing model shows up here, with
  // the path in the message.
  if (!file_exists(path)) return inference_error("File at `" + path.string() + "` does not exist");

  OrtSession* raw = nullptr;
  if (OrtStatus* st = api().CreateSession(*env, path.c_str(), opts.get(), &raw)) {
    return take_status(st);
  }
  ModelSession m;
  // The session gets its owner before the calls below that can fail, so an early return releases
  // it. Copies of a ModelSession share the one session, and raw stays usable as a borrowed
  // pointer.
  m.session = std::shared_ptr<OrtSession>(raw, SessionDeleter{});

  size_t n_in = 0, n_out = 0;
  if (OrtStatus* st = api().SessionGetInputCount(raw, &n_in)) return take_status(st);
  if (OrtStatus* st = api().SessionGetOutputCount(raw, &n_out)) return take_status(st);
  auto ins = read_values(raw, n_in, api().SessionGetInputName, api().SessionGetInputTypeInfo);
  if (!ins) return ins.error();
  auto outs = read_values(raw, n_out, api().SessionGetOutputName, api().SessionGetOutputTypeInfo);
  if (!outs) return outs.error();
  m.inputs = std::move(*ins);
  m.outputs = std::move(*outs);
  for (const auto& v : m.inputs) {
    vantor::log::info(kTarget, "Model input: name=" + v.name + ", type=" + v.describe());
  }
  for (const auto& v : m.outputs) {
    vantor::log::info(kTarget, "Model output: name=" + v.name + ", type=" + v.describe());
  }
  return m;
}

const OrtMemoryInfo* cpu_memory() {
  // The initializer runs once, so a failure is remembered too: null is then returned for the rest
  // of the process, and tensor_over reports it as an error each time.
  static OrtMemoryInfo* info = [] {
    OrtMemoryInfo* m = nullptr;
    if (OrtStatus* st = api().CreateCpuMemoryInfo(OrtDeviceAllocator, OrtMemTypeDefault, &m)) {
      api().ReleaseStatus(st);
      return static_cast<OrtMemoryInfo*>(nullptr);
    }
    return m;
  }();
  return info;
}

// The size is in bytes, not elements: a float tensor of shape {2, 3} needs 24.
vantor::Result<Value> tensor_over(void* data, size_t bytes, const std::vector<int64_t>& shape,
                                  ONNXTensorElementDataType type) {
  const OrtMemoryInfo* mem = cpu_memory();
  if (!mem) return inference_error("no CPU memory description");
  OrtValue* v = nullptr;
  if (OrtStatus* st = api().CreateTensorWithDataAsOrtValue(mem, data, bytes, shape.data(),
                                                           shape.size(), type, &v)) {
    return take_status(st);
  }
  return Value(v);
}

vantor::Result<TensorView> view_tensor(const OrtValue* value, ONNXTensorElementDataType want,
                                       std::string_view name) {
  int is_tensor = 0;
  if (OrtStatus* st = api().IsTensor(value, &is_tensor)) return take_status(st);
  if (!is_tensor) return inference_error("Output " + std::string(name) + " is not a tensor");
  OrtTensorTypeAndShapeInfo* info = nullptr;
  if (OrtStatus* st = api().GetTensorTypeAndShape(value, &info)) return take_status(st);
  TensorView view;
  size_t rank = 0;
  // Each call runs only if the ones before it succeeded, and the first failure stays in st.
  // Returning early here would leak info, which has to be released on both outcomes before st is
  // looked at.
  OrtStatus* st = api().GetTensorElementType(info, &view.element);
  if (!st) st = api().GetDimensionsCount(info, &rank);
  if (!st) {
    view.shape.assign(rank, 0);
    st = api().GetDimensions(info, view.shape.data(), rank);
  }
  if (!st) st = api().GetTensorShapeElementCount(info, &view.count);
  api().ReleaseTensorTypeAndShapeInfo(info);
  if (st) return take_status(st);
  // The data is handed out as void*, so this check is what lets a caller cast it to the type it
  // asked for.
  if (view.element != want) {
    return inference_error("Output " + std::string(name) + " holds " + element_name(view.element) +
                           " values, expected " + element_name(want));
  }
  // The API takes a non-const value even for reading. The data pointer still belongs to the value,
  // so the view must not outlive it.
  if (OrtStatus* s2 = api().GetTensorMutableData(const_cast<OrtValue*>(value), &view.data)) {
    return take_status(s2);
  }
  return view;
}

}  // namespace sayvel::onnx
