__turbopack_load_page_chunks__("/parsing", [
  "static/chunks/3h1cr2g4xc9s1.js",
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/2tgx6g1_ch7_j.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/turbopack-0-f7j2k4wlsa4.js"
])
