// The default name of an exported findings file: the coach's name without blanks and the UTC time.
export function exportFileName(coachName: string, now: Date = new Date()): string {
  const stamp = now
    .toISOString()
    .replace(/\.\d+Z$/, "Z")
    .replaceAll(":", "-");
  return `${coachName.replace(/\s+/g, "")}-findings-${stamp}.md`;
}

export function exportedText(count: number): string {
  return count === 1 ? `Exported ${count} finding.` : `Exported ${count} findings.`;
}
