-- The four script benchmarks in Lua 5.4, each timed with os.clock: one line per program,
-- "name milliseconds result", the best of `runs` (the first argument, default 1).
local runs = tonumber(arg[1]) or 1

local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

-- Lua integers are 64 bits: the low 32 bits of adds, xors and left shifts are those of the
-- 32-bit computation, so the sum is cut to 32 bits once at the end.
local function loop()
  local acc = 0
  for i = 0, 100000000 - 1 do
    acc = acc + i
    if (i & 1) ~= 0 then acc = acc ~ (i << 1) end
  end
  return acc & 0xFFFFFFFF
end

local function sieve()
  local n = 10000000
  local mark = {}
  for i = 1, n - 1 do mark[i] = false end
  local count = 0
  for i = 2, n - 1 do
    if not mark[i] then
      count = count + 1
      for j = i + i, n - 1, i do mark[j] = true end
    end
  end
  return count
end

local words = { "", "a", "de", "def", "wxyz", "hello", "abcdef", "x" }

local function strings()
  local total, hits = 0, 0
  for k = 0, 1000000 - 1 do
    local buf = "abc"
    buf = buf .. words[(k & 7) + 1]
    total = total + #buf
    if buf == "abcdef" then hits = hits + 1 end
  end
  return total + 1000 * hits
end

for _, p in ipairs({ { "fib", function() return fib(30) end }, { "loop", loop },
                     { "sieve", sieve }, { "strings", strings } }) do
  local best, result = math.huge, nil
  for _ = 1, runs do
    collectgarbage()
    local start = os.clock()
    result = p[2]()
    local ms = (os.clock() - start) * 1000
    if ms < best then best = ms end
  end
  print(string.format("%s %.1f %d", p[1], best, result))
end
