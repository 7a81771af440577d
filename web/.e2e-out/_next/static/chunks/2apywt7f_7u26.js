__turbopack_load_page_chunks__("/privacy-reminder-toast", [
  "static/chunks/3_1gwo5qc37d8.js",
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/2tgx6g1_ch7_j.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/turbopack-41dup445g3e9h.js"
])
