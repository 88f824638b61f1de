# An independent, plain-awk rendering of flowshop's output for simple data files (three
# non-negative numbers per line), used by bench/run to check flowshop on large inputs.
BEGIN { ORS = "\r\n" }
NF >= 3 { n++; A[n] = $1 + 0; B[n] = $2 + 0; C[n] = $3 + 0; Num[n] = n }

function key(i,   ab, bc) { ab = OA[i] + OB[i]; bc = OB[i] + OC[i]; return bc > ab ? ab : bc }
function swap(i, j,   t) {
  t = OA[i]; OA[i] = OA[j]; OA[j] = t
  t = OB[i]; OB[i] = OB[j]; OB[j] = t
  t = OC[i]; OC[i] = OC[j]; OC[j] = t
  t = ON[i]; ON[i] = ON[j]; ON[j] = t
}
function table(title, a, b, c, num,   i) {
  print title
  print " # | Ai | Bi | Ci "
  print "---+----+----+----"
  for (i = 1; i <= n; i++) printf "%2d |%3d |%3d |%3d\r\n", num[i], a[i], b[i], c[i]
}
function cells(ch, k,   s) {  # k copies of ch
  if (k <= 0) return ""
  s = Fill[ch]
  while (length(s) < k) s = s s ch
  Fill[ch] = s
  return substr(s, 1, k)
}
END {
  for (i = 1; i <= n; i++) { OA[i] = A[i]; OB[i] = B[i]; OC[i] = C[i]; ON[i] = Num[i] }
  for (i = 1; i < n; i++) for (j = i + 1; j <= n; j++) if (key(i) < key(j)) swap(i, j)
  table("INPUT:", A, B, C, Num)
  table("RESULT:", OA, OB, OC, ON)
  for (i = 1; i <= n; i++) {
    if (i == 1) { EA[i] = OA[i]; EB[i] = EA[i] + OB[i]; EC[i] = EB[i] + OC[i]; continue }
    EA[i] = EA[i - 1] + OA[i]
    EB[i] = (EB[i - 1] > EA[i] ? EB[i - 1] : EA[i]) + OB[i]
    EC[i] = (EC[i - 1] > EB[i] ? EC[i - 1] : EB[i]) + OC[i]
  }
  printf "\r\n"
  for (i = 1; i <= n; i++) {
    wa = i == 1 ? 0 : EA[i - 1]
    wb = i == 1 ? 0 : EB[i - 1] - EA[i]
    wc = i == 1 ? 0 : EC[i - 1] - EB[i]
    printf "%2d|%s%s%s%s%s%s\r\n", ON[i], cells(".", wa), cells("A", OA[i]), cells(".", wb), cells("B", OB[i]), cells(".", wc), cells("C", OC[i])
  }
  printf "  +"
  for (m = 1; m <= 76; m++) printf "%s", (m % 5 == 0 ? "+" : "-")
  printf "\r\n  0"
  for (m = 5; m <= 75; m += 5) printf "%5d", m
}
