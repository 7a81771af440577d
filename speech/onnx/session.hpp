// ONNX Runtime sessions: the one process-wide environment, the session options the recognizer
// runs with, the choice between a model's fp16 and plain file, and owned values.
#pragma once

#include <onnxruntime_c_api.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace sayvel::onnx {

const OrtApi& api();

// Turns a status into an inference error with ONNX Runtime's message and releases it.
vantor::Error take_status(OrtStatus* status);

struct ValueInfo {
  std::string name;
  ONNXType type = ONNX_TYPE_UNKNOWN;
  // Tensors only:
  ONNXTensorElementDataType element = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
  std::vector<int64_t> shape;  // -1 for a dynamic dimension
  std::vector<std::string> symbols;

  bool is_tensor() const { return type == ONNX_TYPE_TENSOR; }
  std::string describe() const;
};

const char* element_name(ONNXTensorElementDataType t);

struct SessionDeleter {
  void operator()(OrtSession* s) const;
};
struct ValueDeleter {
  void operator()(OrtValue* v) const;
};
using Value = std::unique_ptr<OrtValue, ValueDeleter>;

struct ModelSession {
  std::shared_ptr<OrtSession> session;
  std::vector<ValueInfo> inputs;
  std::vector<ValueInfo> outputs;

  const ValueInfo* input(std::string_view name) const;
  const ValueInfo* output(std::string_view name) const;
};

// "<stem>.fp16.onnx" when it exists, else "<stem>.onnx" (not checked).
std::filesystem::path resolve_model_file(const std::filesystem::path& folder,
                                         std::string_view stem);
vantor::Result<ModelSession> create_onnx_session(const std::filesystem::path& path);

// CPU memory description for tensors over our own buffers.
const OrtMemoryInfo* cpu_memory();

// A tensor over caller-owned data (not copied; the data must outlive the value).
vantor::Result<Value> tensor_over(void* data, size_t bytes, const std::vector<int64_t>& shape,
                                  ONNXTensorElementDataType type);

struct TensorView {
  ONNXTensorElementDataType element = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
  std::vector<int64_t> shape;
  size_t count = 0;
  void* data = nullptr;
};
// The shape, element type and data of a tensor value; an inference error when the value is not
// a tensor or its element type is not the one asked for.
vantor::Result<TensorView> view_tensor(const OrtValue* value, ONNXTensorElementDataType want,
                                       std::string_view name);

}  // namespace sayvel::onnx
