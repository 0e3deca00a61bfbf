// Ninety Isles: sampling the page's thread with Chromium's profiler, for the benches that say which
// of the program's functions a stretch of time went to. A program linked with its functions' names
// (`--profiling-funcs`) says most.

/// With `profiling`, samples the page's thread of `page` every half millisecond from now on.
export async function startProfile(page, profiling) {
  if (!profiling) return null;
  const session = await page.context().newCDPSession(page);
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 500 });
  await session.send('Profiler.start');
  const now = await page.evaluate(() => performance.now());
  return { session, started: now };
}

/// The samples since `startProfile`, and how far the profile's clock is ahead of the page's, in ms.
export async function stopProfile(sampling) {
  if (!sampling) return {};
  const { profile } = await sampling.session.send('Profiler.stop');
  return { profile, offset: profile.startTime / 1000 - sampling.started };
}

/// A function's name without its template arguments, its parameters and the standard library's
/// inner namespace: `isles::units::Parser::number` for a long signature.
export function shortName(name) {
  let out = '';
  let depth = 0;
  for (const c of name) {
    if (c === '<' || c === '(') depth += 1;
    else if ((c === '>' || c === ')') && depth > 0) depth -= 1;
    else if (depth === 0) out += c;
  }
  return (out || name).replaceAll('std::__2::', 'std::');
}
