// The page's first frame: it shows the first view complete and as early as it can.

// Runs the callback once the frame being prepared has been painted: a task queued from the next
// animation frame runs after that frame. The returned function cancels it.
export function afterNextPaint(callback: () => void): () => void {
  let task: number | undefined;
  const frame = window.requestAnimationFrame(() => {
    task = window.setTimeout(callback, 0);
  });
  return () => {
    window.cancelAnimationFrame(frame);
    window.clearTimeout(task);
  };
}

// The page opens with data-first-view on its root element (index.html), which keeps entrance
// animations off, so the first view is painted whole instead of fading in. The first change of
// view or step ends that; what comes after enters as usual.
export function endFirstView(): void {
  document.documentElement.removeAttribute("data-first-view");
}
