__turbopack_load_page_chunks__("/vaxo-chat", [
  "static/chunks/0oxq8-mmp62pp.js",
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/2tgx6g1_ch7_j.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/turbopack-3gg79h9_o0f0_.js"
])
