__turbopack_load_page_chunks__("/", [
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/1e_ipe8t8aki3.js",
  "static/chunks/2tgx6g1_ch7_j.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/turbopack-2bmuxpexno8ju.js"
])
