__turbopack_load_page_chunks__("/clients/[id]", [
  "static/chunks/3_rawrkkleg1m.js",
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/turbopack-18kp99arhir3f.js"
])
