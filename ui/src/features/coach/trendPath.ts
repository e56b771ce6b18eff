// The sparkline of a trend strip, drawn in a 100 × 40 view box.
export function trendPath(points: readonly number[]): string {
  const min = Math.min(...points);
  const max = Math.max(...points);
  const last = points.length - 1;
  return points
    .map((point, index) => {
      const x = last > 0 ? (index / last) * 100 : 0;
      const fraction = max <= min ? 0.5 : (point - min) / (max - min);
      const y = 34 - fraction * 28;
      return `${index === 0 ? "M" : "L"} ${x.toFixed(2)} ${y.toFixed(2)}`;
    })
    .join(" ");
}

export function trendImproved(points: readonly number[], direction: "lower-is-better" | "higher-is-better"): boolean {
  const first = points[0] ?? 0;
  const last = points[points.length - 1] ?? 0;
  return direction === "lower-is-better" ? last < first : last > first;
}
