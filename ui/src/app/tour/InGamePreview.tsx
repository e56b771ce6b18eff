// How the companion add-on looks in the game; every value is fixed.
export function InGamePreview() {
  return (
    <div className="qmw-ingame" aria-hidden="true">
      <div className="qmw-ingame-title">
        <span>Quillmarrow</span>
        <span className="qmw-ingame-muted">· overview</span>
        <span className="ml-auto">×</span>
      </div>
      <div className="qmw-ingame-status">
        <span className="qmw-ingame-light" />
        <span>Ready</span>
        <span className="qmw-ingame-muted">14/14 required · 0 missing</span>
      </div>
      <div className="qmw-ingame-tiles">
        {[
          ["ADDONS", "14/14"],
          ["WEAKAURAS", "47/47"],
        ].map(([label, value]) => (
          <div key={label} className="qmw-ingame-tile">
            <div className="qmw-ingame-muted">{label}</div>
            <div className="mono">{value}</div>
            <div className="qmw-ingame-bar" />
          </div>
        ))}
      </div>
      <div className="qmw-ingame-muted">THINGS TO DO</div>
      <div>
        <span className="qmw-ingame-check">✓</span> Everything looks good.
      </div>
      <div className="qmw-ingame-footer mono">
        <span>toolkit 2026.04.18-r3</span>
        <span>/qmw · click minimap to toggle</span>
      </div>
    </div>
  );
}
