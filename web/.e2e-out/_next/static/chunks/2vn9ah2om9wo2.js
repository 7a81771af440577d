__turbopack_load_page_chunks__("/tray", [
  "static/chunks/3---e6rqg27dq.js",
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/2tgx6g1_ch7_j.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/turbopack-44_sb_f92ex_y.js"
])
