#!/usr/bin/python3
"""Writes small recognizer model folders for tests and benchmarks.

The models carry the real models' input and output names, element types and ranks, so the
recognizer's loading and decoding code runs on them unchanged. They are built so that known audio
decodes to known tokens:

- preprocessor: one feature frame per 1280 samples, the block's largest sample, shape [1, 1, T];
- encoder: frame value v becomes a soft one-hot vector over D = V dims peaked at v * 16
  (its centres live in the external file "encoder-model.fp16.onnx.data");
- decoder-joint: the peak dim d picks token d - 1 (dim 0 is the blank), the previous token is
  suppressed so a frame emits it once, the sticky token is never suppressed, and the gated token
  fires only when exactly GATE tokens were emitted before it (the first state counts emissions,
  so it only comes out right when states are kept on blank steps). Five duration logits of 1000
  follow the token logits and must be ignored.

Usage: make_models.py OUT_DIR   (writes OUT_DIR/good and OUT_DIR/bad-* folders)
"""
import os
import shutil
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 17
BLOCK = 1280
SCALE = 16.0
HIDDEN = 4
DURATIONS = 5
GATE = 2

# id: text. The blank is last, like the real vocabulary.
VOCAB = [
    "\u2581hello",  # 0
    "\u2581world",  # 1
    ",",  # 2
    "\u2581the",  # 3
    "s",  # 4
    "\u2581ok",  # 5  sticky: never suppressed
    "!",  # 6  gated: only after exactly GATE emissions
    "\u2581a",  # 7
    "<blk>",  # 8
]
V = len(VOCAB)
BLANK = V - 1
STICKY = 5
GATED = 6


def opset():
    return [helper.make_opsetid("", OPSET)]


def const(name, array):
    return numpy_helper.from_array(np.asarray(array), name)


def write_vocab(folder):
    with open(os.path.join(folder, "vocab.txt"), "w", encoding="utf-8") as f:
        for i, tok in enumerate(VOCAB):
            f.write(f"{tok} {i}\n")


def preprocessor(missing_lens=False, features_type=TensorProto.FLOAT, missing_features=False):
    nodes = [
        helper.make_node("Shape", ["waveforms"], ["wshape"]),
        helper.make_node("Gather", ["wshape", "one_idx"], ["n"], axis=0),
        helper.make_node("Div", ["n", "block"], ["t"]),
        helper.make_node("Mul", ["t", "block"], ["used"]),
        helper.make_node("Slice", ["waveforms", "zero1", "used1", "one1"], ["cut"]),
        helper.make_node("Concat", ["one1", "t1", "block1"], ["shape3"], axis=0),
        helper.make_node("Reshape", ["cut", "shape3"], ["blocks"]),
        helper.make_node("ReduceMax", ["blocks"], ["peak"], axes=[2], keepdims=0),
        helper.make_node("Unsqueeze", ["peak", "ax1"], ["feat_f"]),
        helper.make_node("Div", ["waveforms_lens", "block"], ["lens"]),
    ]
    # t as a 1-element vector for Slice / Concat
    nodes.insert(3, helper.make_node("Unsqueeze", ["t", "ax0"], ["t1"]))
    nodes.insert(5, helper.make_node("Unsqueeze", ["used", "ax0"], ["used1"]))
    if features_type == TensorProto.FLOAT:
        nodes.append(helper.make_node("Identity", ["feat_f"], ["features"]))
    else:
        nodes.append(helper.make_node("Cast", ["feat_f"], ["features"], to=features_type))
    if missing_features:
        for n in nodes:
            if n.output[0] == "features":
                n.output[0] = "features_other"
    feat_name = "features_other" if missing_features else "features"
    outputs = [helper.make_tensor_value_info(feat_name, features_type, ["batch", 1, "frames"])]
    if missing_lens:
        nodes.append(helper.make_node("Identity", ["lens"], ["unused_lens"]))
        outputs.append(helper.make_tensor_value_info("unused_lens", TensorProto.INT64, ["batch"]))
    else:
        nodes.append(helper.make_node("Identity", ["lens"], ["features_lens"]))
        outputs.append(helper.make_tensor_value_info("features_lens", TensorProto.INT64, ["batch"]))
    graph = helper.make_graph(
        nodes,
        "preprocessor",
        [
            helper.make_tensor_value_info("waveforms", TensorProto.FLOAT, ["batch", "samples"]),
            helper.make_tensor_value_info("waveforms_lens", TensorProto.INT64, ["batch"]),
        ],
        outputs,
        [
            const("one_idx", np.array(1, dtype=np.int64)),
            const("block", np.array(BLOCK, dtype=np.int64)),
            const("zero1", np.array([0], dtype=np.int64)),
            const("one1", np.array([1], dtype=np.int64)),
            const("block1", np.array([BLOCK], dtype=np.int64)),
            const("ax0", np.array([0], dtype=np.int64)),
            const("ax1", np.array([1], dtype=np.int64)),
        ],
    )
    return helper.make_model(graph, opset_imports=opset())


def encoder(extra_length=0, rank2=False, missing_lengths=False, empty_lengths=False,
            missing_outputs=False):
    # outputs[b, d, t] = 1 - (16 * x[b, 0, t] - centre[d])^2
    nodes = [
        helper.make_node("Mul", ["audio_signal", "scale"], ["x"]),
        helper.make_node("Sub", ["x", "centres"], ["diff"]),
        helper.make_node("Mul", ["diff", "diff"], ["sq"]),
        helper.make_node("Sub", ["one", "sq"], ["soft"]),
    ]
    if rank2:
        nodes.append(helper.make_node("ReduceMax", ["soft"], ["outputs"], axes=[1], keepdims=0))
        out_shape = ["batch", "frames"]
    else:
        nodes.append(helper.make_node("Identity", ["soft"], ["outputs"]))
        out_shape = ["batch", V, "frames"]
    nodes.append(helper.make_node("Add", ["length", "extra"], ["lengths_all"]))
    if empty_lengths:
        # an attribute, not an initializer: it stays inside the model file
        nodes.append(helper.make_node("Constant", [], ["encoded_lengths_v"],
                                      value=helper.make_tensor("none", TensorProto.INT64, [0], [])))
    else:
        nodes.append(helper.make_node("Identity", ["lengths_all"], ["encoded_lengths_v"]))
    if missing_outputs:
        for n in nodes:
            if n.output[0] == "outputs":
                n.output[0] = "outputs_other"
    outputs = [helper.make_tensor_value_info("outputs_other" if missing_outputs else "outputs",
                                             TensorProto.FLOAT, out_shape)]
    if missing_lengths:
        nodes.append(helper.make_node("Identity", ["encoded_lengths_v"], ["lengths_other"]))
        outputs.append(helper.make_tensor_value_info("lengths_other", TensorProto.INT64, ["batch"]))
    else:
        nodes.append(helper.make_node("Identity", ["encoded_lengths_v"], ["encoded_lengths"]))
        outputs.append(
            helper.make_tensor_value_info("encoded_lengths", TensorProto.INT64, ["batch"]))
    centres = np.arange(V, dtype=np.float32).reshape(V, 1)
    graph = helper.make_graph(
        nodes,
        "encoder",
        [
            helper.make_tensor_value_info("audio_signal", TensorProto.FLOAT, ["batch", 1, "frames"]),
            helper.make_tensor_value_info("length", TensorProto.INT64, ["batch"]),
        ],
        outputs,
        [
            const("scale", np.array(SCALE, dtype=np.float32)),
            const("centres", centres),
            const("one", np.array(1.0, dtype=np.float32)),
            const("extra", np.array(extra_length, dtype=np.int64)),
        ],
    )
    return helper.make_model(graph, opset_imports=opset())


def decoder_joint(missing_state2=False, state1_sequence=False, state1_rank2_out=False,
                  missing_outputs=False, dynamic_state=False, logits_first_axis_empty=False,
                  state1_absent=False, missing_state2_out=False):
    perm = np.array([(k + 1) % V for k in range(V)], dtype=np.int64)  # token k <- dim k + 1
    penalty = np.full(V, 100.0, dtype=np.float32)
    penalty[STICKY] = 0.0
    penalty[BLANK] = 0.0
    floor = np.full(V, -1e9, dtype=np.float32)
    floor[BLANK] = 0.5
    gate_mask = np.zeros(V, dtype=np.float32)
    gate_mask[GATED] = 100.0
    nodes = [
        helper.make_node("Squeeze", ["encoder_outputs", "ax2"], ["enc"]),  # [B, V]
        helper.make_node("Gather", ["enc", "perm"], ["tok"], axis=1),  # [B, V]
        helper.make_node("OneHot", ["targets", "depth", "onoff"], ["prev3"]),  # [B, 1, V]
        helper.make_node("Squeeze", ["prev3", "ax1"], ["prev"]),
        helper.make_node("Mul", ["prev", "penalty"], ["pen"]),
        helper.make_node("Sub", ["tok", "pen"], ["l1"]),
        helper.make_node("Max", ["l1", "floor"], ["l2"]),
        # gate: -100 * (count - GATE)^2 on the gated token
        helper.make_node("ReduceMean", ["input_states_1"], ["count"], keepdims=0),
        helper.make_node("Sub", ["count", "gate"], ["gd"]),
        helper.make_node("Mul", ["gd", "gd"], ["gd2"]),
        helper.make_node("Mul", ["gd2", "gate_mask"], ["gpen"]),
        helper.make_node("Sub", ["l2", "gpen"], ["logits"]),
        helper.make_node("Shape", ["logits"], ["lshape"]),
        helper.make_node("Slice", ["lshape", "zero1", "one1"], ["b1"]),
        helper.make_node("Concat", ["b1", "dur_n"], ["dshape"], axis=0),
        helper.make_node("Expand", ["dur_val", "dshape"], ["dur"]),
        helper.make_node("Concat", ["logits", "dur"], ["joint"], axis=1),
        helper.make_node("Unsqueeze", ["joint", "ax12"], ["joint4"]),  # [B, 1, 1, V+5]
        helper.make_node("Add", ["input_states_1", "one"], ["next1"]),
        helper.make_node("Identity", ["input_states_2"], ["next2"]),
    ]
    if logits_first_axis_empty:
        nodes.append(helper.make_node("Slice", ["joint4", "zero1", "zero1", "zero1"], ["outputs"]))
    elif missing_outputs:
        nodes.append(helper.make_node("Identity", ["joint4"], ["logits_other"]))
    else:
        nodes.append(helper.make_node("Identity", ["joint4"], ["outputs"]))
    if state1_rank2_out:
        nodes.append(helper.make_node("ReduceMean", ["next1"], ["output_states_1"], axes=[0],
                                      keepdims=0))
        s1_out = ["batch", HIDDEN]
    else:
        nodes.append(helper.make_node("Identity", ["next1"], ["output_states_1"]))
        s1_out = [2, "batch", HIDDEN]
    nodes.append(helper.make_node("Identity", ["next2"], ["output_states_2"]))
    state_dims = ["layers", "batch", HIDDEN] if dynamic_state else [2, "batch", HIDDEN]
    inputs = [
        helper.make_tensor_value_info("encoder_outputs", TensorProto.FLOAT, ["batch", V, 1]),
        helper.make_tensor_value_info("targets", TensorProto.INT32, ["batch", 1]),
        helper.make_tensor_value_info("target_length", TensorProto.INT32, ["batch"]),
    ]
    if state1_sequence or state1_absent:
        # a sequence-typed input under the state's name, or none; the graph reads the state
        # from a constant instead
        if state1_sequence:
            inputs.append(helper.make_tensor_sequence_value_info(
                "input_states_1", TensorProto.FLOAT, None))
        nodes.insert(0, helper.make_node("ConstantOfShape", ["state_shape"], ["input_states_1_t"],
                                         value=helper.make_tensor("v", TensorProto.FLOAT, [1],
                                                                  [0.0])))
        for n in nodes:
            for i, name in enumerate(n.input):
                if name == "input_states_1":
                    n.input[i] = "input_states_1_t"
    else:
        inputs.append(helper.make_tensor_value_info("input_states_1", TensorProto.FLOAT,
                                                    state_dims))
    if missing_state2:
        nodes = [n for n in nodes if n.output[0] not in ("next2", "output_states_2")]
        nodes.append(helper.make_node("Identity", ["next1"], ["output_states_2"]))
    else:
        inputs.append(helper.make_tensor_value_info("input_states_2", TensorProto.FLOAT,
                                                    state_dims))
    out_name = "logits_other" if missing_outputs else "outputs"
    s2_name = "output_states_2"
    if missing_state2_out:
        s2_name = "output_states_2_other"
        for n in nodes:
            if n.output[0] == "output_states_2":
                n.output[0] = s2_name
    outputs = [
        helper.make_tensor_value_info(out_name, TensorProto.FLOAT,
                                      ["batch", 1, 1, V + DURATIONS]),
        helper.make_tensor_value_info("output_states_1", TensorProto.FLOAT, s1_out),
        helper.make_tensor_value_info(s2_name, TensorProto.FLOAT, [2, "batch", HIDDEN]),
    ]
    graph = helper.make_graph(
        nodes,
        "decoder_joint",
        inputs,
        outputs,
        [
            const("ax1", np.array([1], dtype=np.int64)),
            const("ax2", np.array([2], dtype=np.int64)),
            const("ax12", np.array([1, 2], dtype=np.int64)),
            const("perm", perm),
            const("depth", np.array(V, dtype=np.int32)),
            const("onoff", np.array([0.0, 1.0], dtype=np.float32)),
            const("penalty", penalty),
            const("floor", floor),
            const("gate", np.array(float(GATE), dtype=np.float32)),
            const("gate_mask", gate_mask),
            const("zero1", np.array([0], dtype=np.int64)),
            const("one1", np.array([1], dtype=np.int64)),
            const("dur_n", np.array([DURATIONS], dtype=np.int64)),
            const("dur_val", np.array([1000.0], dtype=np.float32)),
            const("one", np.array(1.0, dtype=np.float32)),
            const("state_shape", np.array([2, 1, HIDDEN], dtype=np.int64)),
        ],
    )
    return helper.make_model(graph, opset_imports=opset())


def save(model, path, external=None):
    onnx.checker.check_model(model)
    if external:
        onnx.save_model(model, path, save_as_external_data=True, all_tensors_to_one_file=True,
                        location=external, size_threshold=0)
    else:
        onnx.save_model(model, path)


def write_folder(folder, pre=None, enc=None, dec=None):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    write_vocab(folder)
    save(pre or preprocessor(), os.path.join(folder, "nemo128.onnx"))
    save(enc or encoder(), os.path.join(folder, "encoder-model.fp16.onnx"),
         external="encoder-model.fp16.onnx.data")
    save(dec or decoder_joint(), os.path.join(folder, "decoder_joint-model.fp16.onnx"))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_folder(os.path.join(out, "good"))
    write_folder(os.path.join(out, "bad-features-lens"), pre=preprocessor(missing_lens=True))
    write_folder(os.path.join(out, "bad-features"), pre=preprocessor(missing_features=True))
    write_folder(os.path.join(out, "bad-encoder-outputs"), enc=encoder(missing_outputs=True))
    write_folder(os.path.join(out, "bad-state1-missing"), dec=decoder_joint(state1_absent=True))
    write_folder(os.path.join(out, "bad-state2-out-missing"),
                 dec=decoder_joint(missing_state2_out=True))
    write_folder(os.path.join(out, "bad-features-type"),
                 pre=preprocessor(features_type=TensorProto.INT64))
    write_folder(os.path.join(out, "bad-encoded-lengths"), enc=encoder(missing_lengths=True))
    write_folder(os.path.join(out, "bad-encoder-rank"), enc=encoder(rank2=True))
    write_folder(os.path.join(out, "bad-encoded-too-long"), enc=encoder(extra_length=7))
    write_folder(os.path.join(out, "bad-encoded-negative"), enc=encoder(extra_length=-1000))
    write_folder(os.path.join(out, "bad-no-items"), enc=encoder(empty_lengths=True))
    write_folder(os.path.join(out, "bad-state2-missing"), dec=decoder_joint(missing_state2=True))
    write_folder(os.path.join(out, "bad-state1-sequence"), dec=decoder_joint(state1_sequence=True))
    write_folder(os.path.join(out, "bad-state1-rank"), dec=decoder_joint(state1_rank2_out=True))
    write_folder(os.path.join(out, "bad-state-dynamic"), dec=decoder_joint(dynamic_state=True))
    write_folder(os.path.join(out, "bad-outputs-missing"), dec=decoder_joint(missing_outputs=True))
    write_folder(os.path.join(out, "bad-logits-empty"),
                 dec=decoder_joint(logits_first_axis_empty=True))
    with open(os.path.join(out, "stamp"), "w") as f:
        f.write("ok\n")


if __name__ == "__main__":
    main()
