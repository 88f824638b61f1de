// The saved chart as files: the SVG drawn from the plan (svg.js) and the PNG of that SVG drawn onto
// a canvas, or a reason when the browser gives no canvas that large.
export function svgBlob(file) {
  return new Blob([file.markup], {type: 'image/svg+xml'});
}

// The file drawn onto a canvas and handed to done as a PNG Blob, or to done(null, reason) when the
// browser cannot draw it.
export function pngFile(file, done) {
  const picture = new Image();
  const url = URL.createObjectURL(new Blob([file.markup], {type: 'image/svg+xml'}));
  const refused = `This browser gives no canvas of ${file.width} by ${file.height} pixels for the PNG; save the chart as SVG.`;
  picture.onload = () => {
    URL.revokeObjectURL(url);
    const canvas = document.createElement('canvas');
    canvas.width = file.width;
    canvas.height = file.height;
    const context = canvas.getContext('2d');
    if (!context) {
      done(null, refused);
      return;
    }
    context.drawImage(picture, 0, 0);
    canvas.toBlob(png => (png ? done(png) : done(null, refused)), 'image/png');
  };
  picture.onerror = () => {
    URL.revokeObjectURL(url);
    done(null, 'This browser could not draw the chart as a picture; save it as SVG.');
  };
  picture.src = url;
}
